#pragma once
// The procedural meshes skins are made of: head and accessory shapes of a given size, and the
// face meshes drawn on the front of a head.
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace skinmesh {

// "sphere", "box", "roundedBox", "cylinder", "capsule" (heads and accessories) and "cone"
// (accessories only), centred on the origin and `size` across.
const std::vector<std::string>& shapeNames();
bool isHeadShape(const std::string& shape);
std::shared_ptr<engine::Mesh> shape(const std::string& shape, engine::Vec3 size);

// Face styles: "round", "happy", "wink", "surprised", "shades", "cyclops", "visor", "mustache",
// "grin" (normal faces), "angry", "shout", "fierce" (attacking), "ko", "dizzy" (knocked down).
const std::vector<std::string>& faceNames();
// A face of `style` for a head of `headShape` and `headSize`, in the frame of a face slot that
// sits `slotOffset` in front of the head's centre.
std::shared_ptr<engine::Mesh> face(const std::string& style, const std::string& headShape,
                                   engine::Vec3 headSize, float slotOffset);

} // namespace skinmesh
