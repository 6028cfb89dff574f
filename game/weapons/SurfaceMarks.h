#pragma once
// Level pieces say in their data what their colliders are made of (PartSurface); this puts the
// SurfaceType marker the shot resolution reads on each such collider object, so a bullet striking a
// container throws sparks and one striking a crate splinters, while the kit templates name no game
// types. Installed once with the weapons' types.
void InstallSurfaceMarks();
