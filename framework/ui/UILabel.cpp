/*
 * Wraps an object's Text component in a getter and a setter.
 */
#include "framework/ui/UILabel.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace Vornkit {

TextLabelAccess findUILabel(engine::GameObject& object) {
    TextLabelAccess access;
    engine::Text* text = object.getComponent<engine::Text>();
    if (!text) return access;
    // The closures may outlive the label; once it is gone, reads give an empty string and writes
    // are ignored.
    engine::Ref<engine::Text> ref = text;
    access.get = [ref] { return ref ? ref->text : std::string(); };
    access.set = [ref](const std::string& t) {
        if (ref) ref->setText(t);
    };
    return access;
}

} // namespace Vornkit
