#pragma once
// One shape of a level piece, as a kit template lists it: where it sits in the piece, its size and
// colour, whether it is drawn, what kind of collider it gets and what it gives the navigation mesh.
// LevelPiece turns a list of these into one merged mesh, collider objects and nav triangles, so a
// crate with its frame boards or a warehouse with its window trims is pure data.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/EnumTable.h"

namespace platform {

class Fields;
class MeshData;

// The shapes MeshBuilder makes, named here so level data needs no render header.
enum class PartShape { Box, Ramp, Cylinder, Sphere, Capsule, Plane, Stairs };

enum class PartCollider { None, Solid, Trigger };
// Walkable: its top is ground. NotWalkable: solid for the mesh (it blocks and holds nothing up).
// Cover: solid like NotWalkable, and the band of ground beside it is the "Cover" area.
enum class PartNav { None, Walkable, NotWalkable, Cover };
// What a collider is made of, for the game's bullet strikes (dust, sparks, splinters, splash, shards).
// The values are the game's own surface marks; None leaves the choice to the piece.
enum class PartSurface { None = -1, metal = 0, wood = 1, brick = 2, water = 3, glass = 4, dirt = 5 };

struct PiecePart {
    std::string name;  // names the collider object; "" gives "part <index>"
    PartShape shape = PartShape::Box;
    glm::vec3 position{0};           // metres, centre of the shape's bounds in the piece's frame
    glm::quat rotation{1, 0, 0, 0};  // in the piece's frame (data: Euler degrees)
    glm::vec3 size{1};               // metres, each > 0; round shapes: x is the diameter, y the height
    float bevel = 0;                 // metres cut off each edge of a drawn box, 0 .. half the thinnest side
    int segments = 12;               // sides around a round shape, 3..256
    int steps = 4;                   // steps of a stair, 1..256
    glm::vec4 colour{1};             // sRGB vertex colour
    bool visible = true;             // false: a collider or nav volume that is not drawn
    PartCollider collider = PartCollider::None;
    std::string layer;  // physics layer name of its collider; "" keeps the piece's layer
    std::string tag;    // tag of its collider object ("Ladder" for climb volumes)
    PartNav nav = PartNav::None;
    PartSurface surface = PartSurface::None;  // None: the piece's surface

    void Describe(Fields& f);

    // The part's placement in the piece's frame.
    glm::mat4 LocalMatrix() const;
    // The drawn shape (bevelled, coloured), in the part's own frame.
    MeshData BuildVisual() const;
    // The plain shape colliders and the navigation mesh use (no bevel), in the part's own frame.
    MeshData BuildSolid() const;
    // Problems that make the part unusable (sizes, counts); empty when sound.
    std::string Validate() const;
};

}  // namespace platform

ORVANE_ENUM_NAMES(
    platform::PartShape, "PartShape",
    {{"Box", 0}, {"Ramp", 1}, {"Cylinder", 2}, {"Sphere", 3}, {"Capsule", 4}, {"Plane", 5}, {"Stairs", 6}});
ORVANE_ENUM_NAMES(platform::PartCollider, "PartCollider", {{"None", 0}, {"Solid", 1}, {"Trigger", 2}});
ORVANE_ENUM_NAMES(
    platform::PartSurface, "PartSurface",
    {{"None", -1}, {"metal", 0}, {"wood", 1}, {"brick", 2}, {"water", 3}, {"glass", 4}, {"dirt", 5}});
ORVANE_ENUM_NAMES(platform::PartNav, "PartNav",
                  {{"None", 0}, {"Walkable", 1}, {"Not Walkable", 2}, {"Cover", 3}});
