#pragma once
// The GLSL 3.30 sources of the renderer's programs, kept in the binary so a build needs no data files
// to draw. Colours arrive sRGB encoded; lighting is done in linear light and encoded back on output.
namespace platform::shaders {

extern const char* const kLitVertex;    // scene meshes
extern const char* const kLitFragment;  // sun + shadow + hemisphere ambient + fog
extern const char* const kDepthVertex;  // shadow casters
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;  // full-screen gradient behind everything
extern const char* const kSkyFragment;
extern const char* const kEffectVertex;  // lines, particles, world-space quads (unlit, fogged)
extern const char* const kEffectFragment;
extern const char* const kOverlayVertex;  // the UI batch in screen pixels
extern const char* const kOverlayFragment;

}  // namespace platform::shaders
