/*
 * Maps player shot types and enemy types to speed, picture, hit box, damage and animation rows. A
 * shot's box from ShotBoxAt is tested against an enemy's box from EnemyBoxAt with Overlap. Both
 * boxes are stored as offsets and made absolute by adding the given x and y. A type that a table
 * does not list gets nullopt, or speed 0.
 */
#include "shot_tables.h"

namespace telvo {

bool Overlap(const HitBox& a, const HitBox& b) {
    // Example: boxes spanning x 0..10 and x 10..20 fail, because b.left < a.right is 10 < 10.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Types 1..3 give 5 and 15..23 give 6, while 4, 5, 12 and 24 have factors of their own. Types 6 to
// 11, 13 and 14 give 0.
int ShotSpeed(std::int32_t type) {
    if (type >= 1 && type <= 3) {
        return 5;
    }
    if (type >= 15 && type <= 23) {
        return 6;
    }
    switch (type) {
        case 4:
            return 4;
        case 5:
            return 7;
        case 12:
            return 8;
        case 24:
            return 10;
        default:
            return 0;
    }
}

// Type 4 has a picture and a speed but no box in ShotBoxAt. Types 6, 11, 13 and 14 have no
// picture.
std::optional<ShotPicture> ShotPictureOf(std::int32_t type) {
    switch (type) {
        case 1:
            return ShotPicture{41, 6, 8};
        case 2:
            return ShotPicture{42, 6, 8};
        case 3:
            return ShotPicture{43, 8, 8};
        case 4:
            return ShotPicture{44, 11, 11};
        case 5:
            return ShotPicture{45, 3, 3};
        case 7:
            return ShotPicture{47, 6, 12};
        case 8:
            return ShotPicture{48, 5, 12};
        case 9:
            return ShotPicture{49, 4, 12};
        case 10:
            return ShotPicture{51, 3, 12};
        case 12:
            return ShotPicture{46, 12, 4};
        case 15:
            return ShotPicture{56, 2, 8};
        case 16:
            return ShotPicture{57, 5, 9};
        case 17:
            return ShotPicture{58, 5, 9};
        case 18:
            return ShotPicture{59, 7, 9};
        case 19:
            return ShotPicture{60, 6, 9};
        case 20:
            return ShotPicture{61, 8, 8};
        case 21:
            return ShotPicture{62, 8, 8};
        case 22:
            return ShotPicture{63, 9, 7};
        case 23:
            return ShotPicture{64, 8, 7};
        case 24:
            return ShotPicture{65, 2, 12};
        default:
            return std::nullopt;
    }
}

// Precondition: type is 100..109, since there is no range check. 100 gives row 75, 103 gives 82
// and 109 gives 86.
int SparkRow(std::int32_t type) {
    static constexpr int kRows[10] = {75, 74, 73, 82, 81, 80, 89, 88, 87, 86};
    return kRows[type - 100];
}

// Precondition: frame is 1..10. Frame 1 gives row 66, frame 5 gives 80 and frame 10 gives 95.
int BurstRow(std::int32_t frame) {
    static constexpr int kRows[10] = {66, 67, 68, 69, 80, 81, 82, 93, 94, 95};
    return kRows[frame - 1];
}

// Rows here list left, right, top, bottom and damage. The result is rebuilt in HitBox order (left,
// top, right, bottom). Example: type 1 at (100, 200) gives x 94..105, y 194..206 and damage 7.
std::optional<ShotDamage> ShotBoxAt(std::int32_t type, std::int32_t x, std::int32_t y) {
    struct Row {
        int left, right, top, bottom, damage;
    };
    Row r{};
    // Types 1 and 24 deal 7, types 2 and 3 deal 5 and type 5 deals 2. Every other listed type
    // deals 1.
    switch (type) {
        case 1:
            r = {-6, 5, -6, 6, 7};
            break;
        case 2:
            r = {-6, 8, -6, 6, 5};
            break;
        case 3:
            r = {-8, 6, -6, 6, 5};
            break;
        case 5:
            r = {-4, 4, -4, 4, 2};
            break;
        case 7:
            r = {-6, 5, -11, 12, 2};
            break;
        case 8:
            r = {-5, 4, -11, 12, 1};
            break;
        case 9:
            r = {-4, 3, -11, 12, 1};
            break;
        case 10:
            r = {-3, 2, -11, 12, 1};
            break;
        case 12:
            r = {-12, 13, -3, 5, 1};
            break;
        case 15:
            r = {-2, 2, -8, 8, 1};
            break;
        case 16:
        case 17:
            r = {-5, 5, -9, 9, 1};
            break;
        case 18:
        case 19:
            r = {-7, 6, -9, 8, 1};
            break;
        case 20:
        case 21:
            r = {-8, 8, -8, 8, 1};
            break;
        case 22:
        case 23:
            r = {-9, 8, -7, 6, 1};
            break;
        case 24:
            r = {-2, 2, -12, 11, 7};
            break;
        default:
            return std::nullopt;
    }
    return ShotDamage{{x + r.left, y + r.top, x + r.right, y + r.bottom}, r.damage};
}

std::optional<HitBox> EnemyBoxAt(std::int32_t type, std::int32_t hp, std::int32_t x,
                                 std::int32_t y) {
    struct Row {
        int left, top, right, bottom;
    };
    Row r{};
    // Unlike ShotBoxAt, these rows are already in HitBox order: left, top, right, bottom.
    switch (type) {
        case 1:
        case 3:
            r = {-9, -16, 9, 16};
            break;
        case 2:
            r = {-9, -17, 9, 16};
            break;
        case 4:
            r = {-15, -17, 9, 23};
            break;
        case 5:
            // A type 5 enemy with hp under 1000 gets no box and cannot be hit. At 1000 or more it
            // shares type 6's box.
            if (hp < 1000) {
                return std::nullopt;  // stage 1's emitter
            }
            r = {-35, -16, 29, 16};
            break;
        case 6:
            r = {-35, -16, 29, 16};
            break;
        case 7:
            r = {-30, -32, 9, 23};
            break;
        case 8:
            r = {-39, -23, 9, 23};
            break;
        case 9:
            r = {-10, -24, 10, 23};
            break;
        case 10:
            r = {-16, -24, 10, 23};
            break;
        case 15:
            r = {-39, -23, 9, 22};
            break;
        case 16:
            r = {-10, -23, 9, 51};
            break;
        case 17:
            r = {-14, -30, 13, 23};
            break;
        case 19:
            r = {-15, -21, 9, 23};
            break;
        case 20:
            r = {-51, -23, 9, 22};
            break;
        case 22:
        case 23:
            r = {-14, -22, 13, 22};
            break;
        case 47:
        case 48:
        case 49:
            r = {-39, -22, 39, 22};
            break;
        case 68:
            r = {-9, -23, 39, 22};
            break;
        case 69:
            r = {-9, -23, 10, 51};
            break;
        default:
            return std::nullopt;  // the invisible emitters 64..67 among them
    }
    // Example: type 1 at (240, 60) gives x 231..249 and y 44..76.
    return HitBox{x + r.left, y + r.top, x + r.right, y + r.bottom};
}

}  // namespace telvo
