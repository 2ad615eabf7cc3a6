#include "cameras/MyLookAt.h"

namespace ct {

void MyLookAt::reflect(TypeBuilder<MyLookAt>& t) { t.field("target", &MyLookAt::target); }

void MyLookAt::update() { transform().lookAt(target->transform().position()); }

}  // namespace ct
