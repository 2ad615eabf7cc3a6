/*
 * Enters the camera, light, arrow and animation scripts in the type registry, pairing each class
 * with a name string.
 */
#include "cameras/CamerasModule.h"

#include "cameras/AnimationSet.h"
#include "cameras/BackLightsEffect.h"
#include "cameras/CameraMovement.h"
#include "cameras/DirectionArrowAnim.h"
#include "cameras/FollowTarget.h"
#include "cameras/GuideArrow.h"
#include "cameras/Light_Flicker.h"
#include "cameras/MyLookAt.h"
#include "cameras/MyTest.h"
#include "cameras/OrbitCam.h"
#include "cameras/PlayAnimOnKeyUp.h"
#include "cameras/RotateAround.h"
#include "cameras/SirenScript.h"

namespace ct {

void registerCameras() {
    // The string is independent of the template argument: renaming a class leaves its registered
    // name unchanged until the string is edited too.
    types().add<OrbitCam>("OrbitCam");
    types().add<CameraMovement>("CameraMovement");
    types().add<MyLookAt>("MyLookAt");
    types().add<SirenScript>("SirenScript");
    types().add<FollowTarget>("FollowTarget");
    types().add<Light_Flicker>("Light_Flicker");
    types().add<BackLightsEffect>("BackLightsEffect");
    types().add<DirectionArrowAnim>("DirectionArrowAnim");
    types().add<RotateAround>("RotateAround");
    types().add<PlayAnimOnKeyUp>("PlayAnimOnKeyUp");
    types().add<MyTest>("MyTest");
    types().add<AnimationSet>("AnimationSet");
    types().add<GuideArrow>("GuideArrow");
}

}  // namespace ct
