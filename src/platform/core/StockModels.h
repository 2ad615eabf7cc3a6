#pragma once

namespace ct {

// Adds the engine's own models to shapeModels(): "car" (its wheels roll and
// steer with its motion), "building" (walls with windows on a unit footprint
// the shape's size makes metres) and "arrow" (a pointer along +Z).
void addStockModels();

}  // namespace ct
