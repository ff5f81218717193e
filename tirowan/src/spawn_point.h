#pragma once
// Where a newcomer appears: up to `margin` pixels beyond a random edge of the picture.

namespace tirowan {

struct SpawnPosition {
    double x = 0.0;
    double y = 0.0;
};

// Draws the side (rand() % 4: left, right, bottom, top), then x, then y.
SpawnPosition SpawnPoint(int margin);

}  // namespace tirowan
