#include "platform/ui/Animation.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/AnimationRuns.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace qk {

namespace {

double ease(AnimationCurve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::Linear:
        return t;
    case AnimationCurve::EaseIn:
        return t * t;
    case AnimationCurve::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case AnimationCurve::EaseInOut:
        break;
    }
    return t * t * (3 - 2 * t);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

AffineTransform mixTransforms(const AffineTransform& from, const AffineTransform& to, double t)
{
    // Through translation, rotation and scale, so that a turn animates as a turn.
    auto decompose = [](const AffineTransform& m) {
        double sx = std::hypot(m.a, m.b);
        double angle = std::atan2(m.b, m.a);
        double sy = sx == 0 ? std::hypot(m.c, m.d) : (m.a * m.d - m.b * m.c) / sx;
        return std::array<double, 5> { m.tx, m.ty, angle, sx, sy };
    };
    auto f = decompose(from), g = decompose(to);
    double angle = mix(f[2], g[2], t);
    return AffineTransform::scale(mix(f[3], g[3], t), mix(f[4], g[4], t))
        .concat(AffineTransform::rotation(angle))
        .concat(AffineTransform::translation(mix(f[0], g[0], t), mix(f[1], g[1], t)));
}

AnimatedValue mixValues(const AnimatedValue& from, const AnimatedValue& to, double t)
{
    if (auto* p = std::get_if<Point>(&from)) {
        Point q = std::get<Point>(to);
        return Point { mix(p->x, q.x, t), mix(p->y, q.y, t) };
    }
    if (auto* s = std::get_if<Size>(&from)) {
        Size r = std::get<Size>(to);
        return Size { mix(s->width, r.width, t), mix(s->height, r.height, t) };
    }
    if (auto* m = std::get_if<AffineTransform>(&from))
        return mixTransforms(*m, std::get<AffineTransform>(to), t);
    if (auto* d = std::get_if<double>(&from))
        return mix(*d, std::get<double>(to), t);
    return std::get<Color>(from).interpolated(std::get<Color>(to), t);
}

AnimatedValue currentValue(const View& view, AnimatedProperty property)
{
    View::PresentationValues values = view.presentationValues();
    switch (property) {
    case AnimatedProperty::Center:
        return values.center;
    case AnimatedProperty::Size:
        return values.size;
    case AnimatedProperty::Transform:
        return values.transform;
    case AnimatedProperty::Alpha:
        return values.alpha;
    case AnimatedProperty::BackgroundColor:
        break;
    }
    return values.backgroundColor;
}

} // namespace

void Presentation::applyTo(View::PresentationValues& values) const
{
    for (auto& [property, track] : tracks) {
        switch (property) {
        case AnimatedProperty::Center:
            values.center = std::get<Point>(track.current);
            break;
        case AnimatedProperty::Size:
            values.size = std::get<Size>(track.current);
            break;
        case AnimatedProperty::Transform:
            values.transform = std::get<AffineTransform>(track.current);
            break;
        case AnimatedProperty::Alpha:
            values.alpha = std::get<double>(track.current);
            break;
        case AnimatedProperty::BackgroundColor:
            values.backgroundColor = std::get<Color>(track.current);
            break;
        }
    }
}

Animator& Animator::shared()
{
    static Animator animator;
    return animator;
}

double Animator::now()
{
    return qk::now().time_since_epoch().count();
}

void Animator::willChange(View& view, AnimatedProperty property, AnimatedValue to)
{
    bool animating = !m_blocks.empty() && m_suppressed == 0
        && (m_blocks.back().options.duration > 0 || m_blocks.back().options.delay > 0);
    if (!animating) {
        release(view, property);
        return;
    }
    AnimatedValue from = currentValue(view, property);
    release(view, property);
    auto& run = m_blocks.back().run;
    if (!view.m_presentation)
        view.m_presentation = std::make_unique<Presentation>();
    view.m_presentation->tracks[property] = { from, to, from, run };
    run->tracks.emplace_back(view.weak_from_this(), property);
}

void Animator::release(View& view, AnimatedProperty property)
{
    if (!view.m_presentation)
        return;
    auto it = view.m_presentation->tracks.find(property);
    if (it == view.m_presentation->tracks.end())
        return;
    auto run = it->second.run;
    view.m_presentation->tracks.erase(it);
    if (view.m_presentation->tracks.empty())
        view.m_presentation.reset();
    if (!run || run->done)
        return;
    auto& tracks = run->tracks;
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                     [&](auto& t) {
                         auto held = t.first.lock();
                         return t.second == property && (!held || held.get() == &view);
                     }),
        tracks.end());
    run->interrupted = true;
    if (tracks.empty()) {
        run->done = true;
        finishLater(std::move(run->completion), false);
    }
}

void Animator::finishLater(std::function<void(bool)> callback, bool finished)
{
    if (callback)
        RunLoop::main().post(Owner(), [callback = std::move(callback), finished] { callback(finished); });
}

void Animator::animate(
    const AnimationOptions& options, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    auto run = std::make_shared<ViewAnimationRun>();
    run->options = options;
    run->start = now() + std::max(0.0, options.delay);
    if (options.transition != TransitionType::None && options.transitionView) {
        Transition transition;
        transition.type = options.transition;
        transition.duration = options.duration;
        transition.curve = options.curve;
        addTransition(*options.transitionView, transition, "transition");
    }
    m_blocks.push_back({ options, run });
    if (changes)
        changes();
    m_blocks.pop_back();
    run->completion = std::move(completion);
    if (run->tracks.empty()) {
        run->done = true;
        // A transition alone: the block lasts as long as it does.
        if (options.transition != TransitionType::None && options.transitionView && run->completion) {
            auto done = std::move(run->completion);
            performAfterDelay(Owner {}, Seconds(options.delay + options.duration), [done] { done(true); });
        } else {
            finishLater(std::move(run->completion), true);
        }
        return;
    }
    m_runs.push_back(run);
    startFrames();
}

void Animator::withoutAnimation(const std::function<void()>& changes)
{
    ++m_suppressed;
    changes();
    --m_suppressed;
}

void Animator::startFrames()
{
    if (m_stepping)
        return;
    m_stepping = true;
    // The loop may drop the step without running it again (a test's clock set-up discards what is
    // pending); whenever the step goes away, the next animation must be able to start frames anew.
    struct StepGuard {
        Animator* animator;
        ~StepGuard() { animator->m_stepping = false; }
    };
    auto guard = std::make_shared<StepGuard>(this);
    RunLoop::main().addFrameStep(Owner {}, [this, guard](Time time) {
        m_stepping = tick(time.time_since_epoch().count());
        return m_stepping;
    });
}

bool Animator::tick(double now)
{
    std::vector<std::pair<std::function<void(bool)>, bool>> finished;
    for (auto& run : std::vector(m_runs)) {
        if (run->done)
            continue;
        double t = run->options.duration <= 0 ? 1 : (now - run->start) / run->options.duration;
        double eased = ease(run->options.curve, t);
        for (auto& [weak, property] : run->tracks) {
            auto view = weak.lock();
            if (!view || !view->m_presentation)
                continue;
            auto it = view->m_presentation->tracks.find(property);
            if (it == view->m_presentation->tracks.end() || it->second.run != run)
                continue;
            if (t >= 1) {
                view->m_presentation->tracks.erase(it);
                if (view->m_presentation->tracks.empty())
                    view->m_presentation.reset();
            } else {
                it->second.current = mixValues(it->second.from, it->second.to, now < run->start ? 0 : eased);
            }
            view->setNeedsPaint();
        }
        if (t >= 1) {
            run->done = true;
            finished.emplace_back(std::move(run->completion), !run->interrupted);
        }
    }
    std::erase_if(m_runs, [](auto& run) { return run->done; });

    std::vector<std::pair<std::function<void(bool)>, bool>> stops;
    for (auto& weak : std::vector(m_transitionViews)) {
        auto view = weak.lock();
        if (!view || !view->m_transition)
            continue;
        view->setNeedsPaint();
        if (view->m_transition->progress() >= 1) {
            stops.emplace_back(std::move(view->m_transition->settings.onStop), true);
            view->m_transition.reset();
        }
    }
    std::erase_if(m_transitionViews, [](auto& weak) {
        auto view = weak.lock();
        return !view || !view->m_transition;
    });

    for (auto& weak : std::vector(m_keyedViews)) {
        auto view = weak.lock();
        if (!view)
            continue;
        view->setNeedsPaint();
        for (auto& run : std::vector(view->m_keyedAnimations)) {
            if (run->hasEnded(now) && run->settings.removedOnCompletion) {
                stops.emplace_back(std::move(run->settings.onStop), true);
                std::erase(view->m_keyedAnimations, run);
            }
        }
    }
    std::erase_if(m_keyedViews, [now](auto& weak) {
        auto view = weak.lock();
        if (!view)
            return true;
        // Held end values need no more frames.
        return std::none_of(view->m_keyedAnimations.begin(), view->m_keyedAnimations.end(),
            [now](auto& run) { return !run->hasEnded(now); });
    });

    for (auto& [callback, ok] : finished)
        if (callback)
            callback(ok);
    for (auto& [callback, ok] : stops)
        if (callback)
            callback(ok);
    return running();
}

bool Animator::running() const
{
    return !m_runs.empty() || !m_transitionViews.empty() || !m_keyedViews.empty();
}

void Animator::addTransition(View& view, Transition transition, std::string key)
{
    auto run = std::make_shared<TransitionRun>();
    if (Window* window = view.window(); window && window->lastFrame()) {
        Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
        run->before = window->lastFrame().cropped(inWindow);
        run->beforeIsOpaque = true;
    }
    if (view.m_transition) {
        // Replacing a running transition starts from what it showed, not from the old picture.
        run->before = view.snapshot();
        run->beforeIsOpaque = false;
        finishLater(std::move(view.m_transition->settings.onStop), false);
    }
    run->settings = std::move(transition);
    run->key = std::move(key);
    run->start = now();
    view.m_transition = run;
    m_transitionViews.push_back(view.weak_from_this());
    view.setNeedsPaint();
    startFrames();
}

void Animator::addKeyed(View& view, KeyedAnimation animation, std::string key)
{
    removeKeyed(view, key);
    auto run = std::make_shared<KeyedAnimationRun>();
    run->settings = std::move(animation);
    run->key = std::move(key);
    run->start = now();
    view.m_keyedAnimations.push_back(run);
    m_keyedViews.push_back(view.weak_from_this());
    view.setNeedsPaint();
    startFrames();
}

void Animator::removeKeyed(View& view, const std::string& key)
{
    if (view.m_transition && view.m_transition->key == key) {
        finishLater(std::move(view.m_transition->settings.onStop), false);
        view.m_transition.reset();
        view.setNeedsPaint();
    }
    auto& runs = view.m_keyedAnimations;
    for (auto it = runs.begin(); it != runs.end();) {
        if ((*it)->key == key) {
            bool ended = (*it)->hasEnded(now());
            finishLater(std::move((*it)->settings.onStop), ended);
            it = runs.erase(it);
            view.setNeedsPaint();
        } else {
            ++it;
        }
    }
}

double TransitionRun::progress() const
{
    if (settings.duration <= 0)
        return 1;
    return std::clamp((Animator::now() - start) / settings.duration, 0.0, 1.0);
}

void TransitionRun::render(GraphicsContext& context, View& view, const View::PresentationValues& values)
{
    double p = ease(settings.curve, progress());
    Rect box { view.bounds().origin, values.size };
    cairo_t* cr = context.cairo();
    auto drawNew = [&](double dx, double dy) {
        context.save();
        context.translate(dx, dy);
        view.renderLayer(context, values);
        context.restore();
    };
    auto drawOld = [&](double dx, double dy, double alpha) {
        if (!before)
            return;
        context.save();
        context.setAlpha(alpha);
        context.drawImage(before, box.offsetBy(dx, dy));
        context.restore();
    };
    // The direction the motion runs in.
    double mx = 0, my = 0;
    switch (settings.subtype) {
    case TransitionSubtype::FromRight:
        mx = -box.width();
        break;
    case TransitionSubtype::FromLeft:
        mx = box.width();
        break;
    case TransitionSubtype::FromTop:
        my = box.height();
        break;
    case TransitionSubtype::FromBottom:
        my = -box.height();
        break;
    }
    // At its first instant a reveal, a fade or a curl shows the old picture whole over the new
    // one: the new views are not drawn beneath it, but at the first frame that lets them show,
    // by then often with what their page's answers brought.
    const bool newHidden = p <= 0 && before && beforeIsOpaque;
    context.save();
    context.clipToRect(box);
    switch (settings.type) {
    case TransitionType::None:
        drawNew(0, 0);
        break;
    case TransitionType::Fade:
        if (!newHidden)
            drawNew(0, 0);
        drawOld(0, 0, 1 - p);
        break;
    case TransitionType::MoveIn:
        drawOld(0, 0, 1);
        drawNew(-mx * (1 - p), -my * (1 - p));
        break;
    case TransitionType::Push:
    case TransitionType::Cube:
        drawOld(mx * p, my * p, 1);
        drawNew(-mx * (1 - p), -my * (1 - p));
        break;
    case TransitionType::Reveal:
        if (!newHidden)
            drawNew(0, 0);
        drawOld(mx * p, my * p, 1);
        break;
    case TransitionType::FlipFromLeft:
    case TransitionType::FlipFromRight: {
        // The first half turns the old face away, the second turns the new one in.
        double squeeze = p < 0.5 ? 1 - 2 * p : 2 * p - 1;
        context.translate(box.midX(), 0);
        context.scale(std::max(squeeze, 0.001), 1);
        context.translate(-box.midX(), 0);
        if (p < 0.5)
            drawOld(0, 0, 1);
        else
            drawNew(0, 0);
        break;
    }
    case TransitionType::CurlUp:
    case TransitionType::CurlDown: {
        if (!newHidden)
            drawNew(0, 0);
        // The old page rolls away from one edge.
        double kept = box.height() * (1 - p);
        context.save();
        if (settings.type == TransitionType::CurlUp)
            context.clipToRect({ box.x(), box.y(), box.width(), kept });
        else
            context.clipToRect({ box.x(), box.maxY() - kept, box.width(), kept });
        drawOld(0, 0, 1);
        context.restore();
        break;
    }
    }
    context.restore();
    (void)cr;
}

bool KeyedAnimationRun::hasEnded(double now) const
{
    if (settings.repeatCount >= KeyedAnimation::forever || settings.duration <= 0)
        return settings.duration <= 0;
    double cycle = settings.duration * (settings.autoreverses ? 2 : 1);
    return now - start >= cycle * std::max(settings.repeatCount, 1e-9);
}

void KeyedAnimationRun::applyTo(View::PresentationValues& values) const
{
    double now = Animator::now();
    double t;
    if (hasEnded(now)) {
        if (settings.removedOnCompletion)
            return;
        t = settings.autoreverses ? 0 : 1;
    } else {
        double phase = settings.duration <= 0
            ? 1
            : std::fmod(std::max(0.0, now - start), settings.duration * (settings.autoreverses ? 2 : 1))
                / settings.duration;
        t = phase > 1 ? 2 - phase : phase;
    }
    t = ease(settings.curve, t);
    switch (settings.property) {
    case KeyedAnimation::Property::Transform:
        values.transform = mixTransforms(settings.fromTransform, settings.toTransform, t);
        break;
    case KeyedAnimation::Property::RotationZ:
        values.transform
            = AffineTransform::rotation(mix(settings.fromValue, settings.toValue, t)).concat(values.transform);
        break;
    case KeyedAnimation::Property::Opacity:
        values.alpha = mix(settings.fromValue, settings.toValue, t);
        break;
    case KeyedAnimation::Property::Position:
        values.center
            = { mix(settings.fromPoint.x, settings.toPoint.x, t), mix(settings.fromPoint.y, settings.toPoint.y, t) };
        break;
    }
}

void animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    AnimationOptions options;
    options.duration = duration;
    Animator::shared().animate(options, changes, std::move(completion));
}

void animate(
    const AnimationOptions& options, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    Animator::shared().animate(options, changes, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes)
{
    Animator::shared().withoutAnimation(changes);
}

void addTransition(View& view, Transition transition, std::string key)
{
    Animator::shared().addTransition(view, std::move(transition), std::move(key));
}

void addAnimation(View& view, KeyedAnimation animation, std::string key)
{
    Animator::shared().addKeyed(view, std::move(animation), std::move(key));
}

void removeAnimation(View& view, const std::string& key)
{
    Animator::shared().removeKeyed(view, key);
}

void removeAllAnimations(View& view)
{
    std::vector<std::string> keys;
    for (auto& run : view.m_keyedAnimations)
        keys.push_back(run->key);
    if (view.m_transition)
        keys.push_back(view.m_transition->key);
    for (auto& key : keys)
        Animator::shared().removeKeyed(view, key);
}

bool hasAnimation(const View& view, const std::string& key)
{
    if (view.m_transition && view.m_transition->key == key)
        return true;
    return std::any_of(
        view.m_keyedAnimations.begin(), view.m_keyedAnimations.end(), [&](auto& run) { return run->key == key; });
}

bool animationsRunning()
{
    return Animator::shared().running();
}

} // namespace qk
