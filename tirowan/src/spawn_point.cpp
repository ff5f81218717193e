/*
 * Picks a point just outside the 640 by 480 picture. First a side is drawn, then a coordinate
 * along that side and a depth up to margin beyond it.
 */
#include "spawn_point.h"

#include "framework/random_range.h"
#include "platform/crt.h"

namespace tirowan {

SpawnPosition SpawnPoint(int margin) {
    using framework::RandomRange;
    const float m = static_cast<float>(margin);
    SpawnPosition p;
    // The side is drawn before any coordinate, so each side has a quarter chance, whatever its
    // length.
    switch (platform::crt::rand() % 4) {
        case 0:  // left
            p.x = RandomRange(-m, 0.0f);
            p.y = RandomRange(0.0f, 480.0f);
            break;
        case 1:  // right
            // With margin 64 the right side gives x between 640 and 704, and y anywhere along the
            // full height.
            p.x = RandomRange(640.0f, 640.0f + m);
            p.y = RandomRange(0.0f, 480.0f);
            break;
        case 2:  // bottom
            p.x = RandomRange(0.0f, 640.0f);
            p.y = RandomRange(480.0f, 480.0f + m);
            break;
        default:  // top
            p.x = RandomRange(0.0f, 640.0f);
            p.y = RandomRange(-m, 0.0f);
            break;
    }
    return p;
}

}  // namespace tirowan
