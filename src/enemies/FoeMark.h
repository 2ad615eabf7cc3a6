#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;

// The mark over the head of someone the objective sends the hero to fight,
// on a child of that person: it turns slowly so it catches the eye, puts the
// person among those the direction arrow leads to, and once the person is
// down it goes, with the person's minimap marker.
class FoeMark : public Component {
public:
    float turnSpeed = 120.0f;  // degrees per second about the vertical

    static void reflect(TypeBuilder<FoeMark>& t);
    void start() override;
    void update() override;

private:
    GameObject& person() const;
};

}  // namespace ct
