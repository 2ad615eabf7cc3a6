/*
 * Builds the people out of simple shapes and registers a builder under each model name. A builder
 * first has buildPerson() make the posed body in three colours, then adds the head and the details
 * that tell the kinds apart. The face points along positive z, so caps, glasses and mouths sit at
 * positive z.
 */
#include "enemies/PeopleModels.h"

#include "platform/core/ShapeModels.h"

namespace ct {

namespace {

using Prim = MeshShape::Primitive;

const glm::vec4 kSkin{0.88f, 0.70f, 0.56f, 1.0f};
const glm::vec4 kFrog{0.32f, 0.68f, 0.22f, 1.0f};
const glm::vec4 kBlack{0.05f, 0.05f, 0.06f, 1.0f};
const glm::vec4 kWhite{0.96f, 0.96f, 0.94f, 1.0f};
const glm::vec4 kUniform{0.12f, 0.22f, 0.62f, 1.0f};
const glm::vec4 kUniformDark{0.07f, 0.11f, 0.32f, 1.0f};
const glm::vec4 kJeans{0.20f, 0.24f, 0.36f, 1.0f};

void buildCharacter(ModelParts& b, const MeshShape& m) {
    buildPerson(b, {kSkin, m.color, kJeans}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0}, {0.3f, 0.32f, 0.3f}, kSkin);
    b.add(Prim::Box, {0, 1.82f, -0.02f}, {0.3f, 0.1f, 0.28f}, {0.22f, 0.14f, 0.08f, 1});
}

// Takes the pose from the shape but not its colour, so officers look alike whatever colour is set.
void buildOfficer(ModelParts& b, const MeshShape& m) {
    buildPerson(b, {kSkin, kUniform, kUniformDark}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0}, {0.3f, 0.32f, 0.3f}, kSkin);
    b.add(Prim::Cylinder, {0, 1.85f, 0}, {0.32f, 0.1f, 0.32f}, kUniformDark);
    b.add(Prim::Box, {0, 1.81f, 0.16f}, {0.26f, 0.03f, 0.12f}, kBlack);
    b.add(Prim::Box, {0.14f, 1.38f, 0.145f}, {0.08f, 0.08f, 0.01f}, {0.95f, 0.8f, 0.2f, 1});
}

void buildGangster(ModelParts& b, const MeshShape& m) {
    // The shape's colour goes to the body here and again to the bandana, so the two match.
    buildPerson(b, {kSkin, m.color, kBlack}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0}, {0.3f, 0.32f, 0.3f}, kSkin);
    b.add(Prim::Box, {0, 1.8f, 0}, {0.31f, 0.1f, 0.31f}, m.color);  // bandana in the gang's colour
    b.add(Prim::Box, {0, 1.72f, 0.145f}, {0.24f, 0.05f, 0.02f}, kBlack);  // dark glasses
}

void buildHero(ModelParts& b, const MeshShape& m) {
    buildPerson(b, {kFrog, m.color, {0.25f, 0.2f, 0.12f, 1}}, m.pose);
    b.add(Prim::Sphere, {0, 1.7f, 0.02f}, {0.42f, 0.32f, 0.38f}, kFrog);
    b.add(Prim::Box, {0, 1.62f, 0.2f}, {0.26f, 0.025f, 0.02f},
          {0.15f, 0.3f, 0.1f, 1});  // wide mouth
    // Runs once for each side, mirrored about x = 0. The pupil is centred at z 0.15 against 0.07
    // for the white, which brings it out at the front of the eye.
    for (float x : {-0.11f, 0.11f}) {
        b.add(Prim::Sphere, {x, 1.86f, 0.07f}, {0.18f, 0.18f, 0.18f}, kWhite);
        b.add(Prim::Sphere, {x, 1.87f, 0.15f}, {0.08f, 0.08f, 0.06f}, kBlack);
    }
}

}  // namespace

// These strings are the keys the builders are stored under, so renaming one means changing
// whatever asks for that model.
void addPeopleModels() {
    ShapeModels& models = shapeModels();
    models.add("character", buildCharacter);
    models.add("hero", buildHero);
    models.add("officer", buildOfficer);
    models.add("gangster", buildGangster);
}

}  // namespace ct
