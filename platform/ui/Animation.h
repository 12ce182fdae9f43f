#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/Forward.h"

#include <functional>
#include <limits>
#include <string>

namespace qk {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

enum class TransitionType { None, Fade, MoveIn, Push, Reveal, FlipFromLeft, FlipFromRight, CurlUp, CurlDown, Cube };
enum class TransitionSubtype { FromRight, FromLeft, FromTop, FromBottom };

struct AnimationOptions {
    double duration = 0.3;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    // A transition of this view (a flip or a curl) runs with the changes, as the old style of
    // view animation offers; the view shows its former look turning into the new one.
    TransitionType transition = TransitionType::None;
    View* transitionView = nullptr;
};

// Animates every change that `changes` makes to frames, centres, bounds, transforms, alphas and
// background colours. The views take the new values at once (code reads them back at once); the
// screen shows them moving over the duration on the clock. `completion` is always called
// exactly once: with true when the animation ran to its end, with false when a later change to
// the same property cut it short; on the next pass of the loop when nothing was animated.
void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion = {});
void animate(const AnimationOptions& options, const std::function<void()>& changes,
    std::function<void(bool finished)> completion = {});

// Runs `changes` without animation, even inside an animation block.
void performWithoutAnimation(const std::function<void()>& changes);

// A transition of a view's whole look: from what the screen showed when it was added to what
// the view shows as it goes on. One per view: a new one replaces the running one.
struct Transition {
    TransitionType type = TransitionType::Fade;
    TransitionSubtype subtype = TransitionSubtype::FromLeft;
    double duration = 0.25;
    AnimationCurve curve = AnimationCurve::Linear;
    // Called once: true at the end, false when replaced or removed first.
    std::function<void(bool finished)> onStop;
};
void addTransition(View& view, Transition transition, std::string key = {});

// A keyed animation of one property of a view's look, as the wobble and spinner effects use.
// It changes only what the screen shows, never the view's own values.
struct KeyedAnimation {
    enum class Property { Transform, RotationZ, Opacity, Position };
    Property property = Property::Transform;
    AffineTransform fromTransform, toTransform; // Transform
    double fromValue = 0, toValue = 0; // RotationZ (radians, on top of the view's transform), Opacity
    Point fromPoint, toPoint; // Position (the centre)
    double duration = 0.25;
    AnimationCurve curve = AnimationCurve::Linear;
    bool autoreverses = false;
    double repeatCount = 1; // forever: KeyedAnimation::forever
    // When false the last value stays on screen after the end until the animation is removed.
    bool removedOnCompletion = true;
    std::function<void(bool finished)> onStop;

    static constexpr double forever = std::numeric_limits<float>::max();
};
void addAnimation(View& view, KeyedAnimation animation, std::string key);
void removeAnimation(View& view, const std::string& key);
void removeAllAnimations(View& view);
bool hasAnimation(const View& view, const std::string& key);

// Whether any animation or transition is running; hosts paint while one is.
bool animationsRunning();

} // namespace qk
