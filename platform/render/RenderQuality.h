#pragma once
// The three graphics levels the player picks in the settings, as the numbers the renderer uses.
// 0: no shadows, the 3D view drawn at reduced resolution and scaled up (slow machines);
// 1: 1024 shadow map; 2: 2048 shadow map, wider soft-shadow filter and more particles.
namespace platform {

struct RenderQuality {
    int level = 1;                 // 0 .. 2
    int shadowMapSize = 1024;      // texels per side; 0 = no shadows
    int shadowFilterRadius = 1;    // PCF taps either side of the centre (1 → 3x3 taps)
    float renderScale = 1.0f;      // 3D view resolution / window resolution, (0, 1]
    float particleMultiplier = 1;  // particles per burst relative to the preset
    int maxParticles = 2000;       // live particles at once

    // The settings for a level; levels outside 0..2 are clamped to the nearest one.
    static RenderQuality ForLevel(int level);
    bool shadows() const { return shadowMapSize > 0; }
};

}  // namespace platform
