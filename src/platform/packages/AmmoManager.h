#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Text;
class ShooterWeapon;

// Keeps the ammunition totals of a character's weapons (every ShooterWeapon
// below it, shown or hidden) and the on-screen counter of the held one.
class AmmoManager : public Component {
public:
    static void reflect(TypeBuilder<AmmoManager>& t);

    // Recomputes the totals and refreshes the counter; call after changing a
    // weapon's loaded or reserve bullets.
    void updateTotalAmmo();
    int totalAmmo() const { return total_; }
    int totalLoaded() const { return loaded_; }
    // Loaded plus reserve of the weapons with that name.
    int weaponTotal(const std::string& weaponName) const;

    void start() override;

    Ref<Text> ammoText;  // shows "loaded / reserve" of the held weapon, empty for bare hands

private:
    ShooterWeapon* heldWeapon() const;
    int total_ = 0;
    int loaded_ = 0;
};

}  // namespace ct
