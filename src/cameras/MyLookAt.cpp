#include "cameras/MyLookAt.h"

namespace ct {

void MyLookAt::reflect(TypeBuilder<MyLookAt>& t) { t.field("target", &MyLookAt::target); }

void MyLookAt::update() {
    // A target that has gone (a gangster's body removed) leaves the arrow as
    // it points; one never set is still the scene fault it always was.
    if (target.isSet() && !target.get()) return;
    transform().lookAt(target->transform().position());
}

}  // namespace ct
