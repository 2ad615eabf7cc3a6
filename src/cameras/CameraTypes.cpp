/*
 * Enters five camera and pointing scripts in the type registry, each under a string that equals
 * its class name.
 */
#include "cameras/CameraTypes.h"

#include "cameras/CameraMovement.h"
#include "cameras/FollowTarget.h"
#include "cameras/MyLookAt.h"
#include "cameras/SirenScript.h"
#include "cameras/OrbitCam.h"

namespace ct {

void registerCameras() {
    types().add<OrbitCam>("OrbitCam");
    types().add<CameraMovement>("CameraMovement");
    types().add<MyLookAt>("MyLookAt");
    types().add<SirenScript>("SirenScript");
    types().add<FollowTarget>("FollowTarget");
}

}  // namespace ct
