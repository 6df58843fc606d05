#pragma once
// Facts about the device the game runs on, and the display requests the rules make: desktop or
// phone, screen size, the resolution and full-screen flag last asked for, the frame-rate target.
// A plain struct: the app fills it from the window backend, tests set its fields directly and
// read back what the rules asked for.

#include <optional>

namespace engine {

enum class PlatformKind { Desktop, Phone };

struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullScreen = false;

    bool operator==(const ResolutionRequest&) const = default;
};

struct Platform {
    PlatformKind kind = PlatformKind::Desktop;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool fullScreen = false;
    /// Frames per second the loop aims at; -1 is the platform's own choice.
    int targetFrameRate = -1;
    /// The last SetResolution not yet applied by the window backend.
    std::optional<ResolutionRequest> pendingResolution;

    bool IsPhone() const { return kind == PlatformKind::Phone; }
    bool IsDesktop() const { return kind == PlatformKind::Desktop; }

    /// Takes effect for the rules at once (screen size and flag change); the window backend
    /// applies it when it next calls TakePendingResolution.
    void SetResolution(int width, int height, bool fullScreenMode) {
        screenWidth = width;
        screenHeight = height;
        fullScreen = fullScreenMode;
        pendingResolution = ResolutionRequest{width, height, fullScreenMode};
    }

    std::optional<ResolutionRequest> TakePendingResolution() {
        std::optional<ResolutionRequest> request = pendingResolution;
        pendingResolution.reset();
        return request;
    }
};

}  // namespace engine
