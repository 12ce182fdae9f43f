#pragma once

#include "platform/graphics/Forward.h"
// The animator's bookkeeping, shared by the view tree's renderer. Not for application code.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace qk {

enum class AnimatedProperty { Center, Size, Transform, Alpha, BackgroundColor };
using AnimatedValue = std::variant<Point, Size, AffineTransform, double, Color>;

struct ViewAnimationRun;

// What the screen shows of a view while its values animate.
struct Presentation {
    struct Track {
        AnimatedValue from, to, current;
        std::shared_ptr<ViewAnimationRun> run;
    };
    std::map<AnimatedProperty, Track> tracks;

    void applyTo(View::PresentationValues& values) const;
};

struct ViewAnimationRun {
    AnimationOptions options;
    double start = 0; // seconds of the clock, after the delay
    std::vector<std::pair<std::weak_ptr<View>, AnimatedProperty>> tracks;
    std::function<void(bool)> completion;
    bool interrupted = false;
    bool done = false;
};

struct TransitionRun {
    Transition settings;
    std::string key;
    Image before;
    // `before` is a piece of a window's frame: no pixel of it lets what lies beneath show.
    bool beforeIsOpaque = false;
    double start = 0;

    double progress() const;
    void render(GraphicsContext& context, View& view, const View::PresentationValues& values);
};

struct KeyedAnimationRun {
    KeyedAnimation settings;
    std::string key;
    double start = 0;

    bool hasEnded(double now) const;
    void applyTo(View::PresentationValues& values) const;
};

class Animator {
public:
    static Animator& shared();

    // The view-tree setters report each change before they store it.
    void willChange(View& view, AnimatedProperty property, AnimatedValue to);

    void animate(
        const AnimationOptions& options, const std::function<void()>& changes, std::function<void(bool)> completion);
    void withoutAnimation(const std::function<void()>& changes);
    void addTransition(View& view, Transition transition, std::string key);
    void addKeyed(View& view, KeyedAnimation animation, std::string key);
    void removeKeyed(View& view, const std::string& key);
    bool running() const;

    // Advances every animation to `now` (seconds of the clock); false once nothing runs.
    bool tick(double now);

    static double now();

private:
    struct Block {
        AnimationOptions options;
        std::shared_ptr<ViewAnimationRun> run;
    };

    void startFrames();
    void release(View& view, AnimatedProperty property);
    void finishLater(std::function<void(bool)> callback, bool finished);

    std::vector<Block> m_blocks;
    int m_suppressed = 0;
    std::vector<std::shared_ptr<ViewAnimationRun>> m_runs;
    std::vector<std::weak_ptr<View>> m_transitionViews;
    std::vector<std::weak_ptr<View>> m_keyedViews;
    bool m_stepping = false;
};

} // namespace qk
