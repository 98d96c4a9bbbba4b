#pragma once
// What covers the screen while a simulated video plays: a dark full-screen layer with a
// "video" caption and a countdown, on top of the running scene.
#include <memory>
#include <string>

namespace bw {

class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    // Covers the running scene for a video of `placement` with `secondsLeft` to go.
    virtual void show(const std::string& placement, int secondsLeft) = 0;
    // Shows the whole seconds left.
    virtual void updateCountdown(int secondsLeft) = 0;
    // Uncovers the scene.
    virtual void hide() = 0;
};

// An overlay that shows nothing (for hosts without a scene).
class NullAdOverlay : public AdOverlay {
public:
    void show(const std::string&, int) override {}
    void updateCountdown(int) override {}
    void hide() override {}
};

// The overlay built from scene nodes: a node named kAdOverlayName added to the running
// scene above everything, holding the "Text_AdVideo" caption and the "Text_AdCountdown"
// label. Like a real full-screen video it takes every touch while it shows.
inline constexpr const char* kAdOverlayName = "Node_AdOverlay";
std::unique_ptr<AdOverlay> makeSceneAdOverlay();

}  // namespace bw
