#pragma once

namespace ct {

// Adds the people of the city to the engine's models, for the scene files'
// "model" field: "hero" (the frog-man), "character" (a civilian in the
// shape's colour), "officer" and "gangster" (a bandana in the gang's colour).
void addPeopleModels();

}  // namespace ct
