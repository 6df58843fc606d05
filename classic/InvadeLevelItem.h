#pragma once
// InvadeLevelItem: one of the nine level buttons of an Invade page. Init(index) shows level
// index + 1 with its stored stars when it is unlocked (index < InvadeLevelUnlocks), and a locked
// background without number or stars otherwise. A click on an unlocked level sends notice 2,
// hands the level over and loads Loading for "Invade".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

class InvadeLevelItem final : public engine::ComponentOf<InvadeLevelItem> {
public:
    int Index = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::UiImage> img_Bg;
    engine::Ref<engine::Text> text_Level;
    engine::ObjectRef obj_Stars;
    std::vector<engine::Ref<engine::UiImage>> img_Stars;
    /// Content paths: 0 locked, 1 unlocked.
    std::vector<std::string> bgs;
    /// Content paths: 0 empty, 1 earned.
    std::vector<std::string> stars;
    bool unlock = false;

    void Init(int index);
    void Clicked();
    /// Stars shown lit (0..3), for tests.
    int LitStars() const;
};

}  // namespace Classic
