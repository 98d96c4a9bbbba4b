#pragma once
// The dressing tables of the member skeleton: which face variant each member wears, and
// where the arm and leg bones stand (x in skeleton units) for each combination of grades.
#include <array>

namespace character {

constexpr int kGradeCount = 8;
constexpr int kFaceFeatureCount = 8;
constexpr int kFaceRowCount = 16;

// Face features in table column order; each is drawn in variants named "<feature>_<v>".
inline constexpr std::array<const char*, kFaceFeatureCount> kFaceFeatures = {
    "eye_left", "eye_right", "face_diy", "nose", "face_mark", "hair_front", "hair_back", "glasses"};

// Face variant of each feature by member index. Rows 0 to 7 are the original cast, some
// sharing a face (1, 2 and 4; 5 and 7), told apart by their body types; rows 8 to 15 give
// the members added later faces of their own (variants 3 to 5 of the eyes, cheeks, noses,
// marks and hair exist for them), matching no other row.
inline constexpr int kFaceTable[kFaceRowCount][kFaceFeatureCount] = {
    {1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 0},
    {1, 1, 1, 1, 1, 1, 1, 0},
    {2, 2, 2, 2, 2, 2, 2, 0},
    {1, 1, 1, 1, 1, 1, 1, 0},
    {2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 3, 3, 3, 3, 3, 3},
    {2, 2, 2, 2, 2, 2, 2, 2},
    {3, 3, 1, 2, 4, 4, 4, 0},
    {1, 1, 4, 3, 2, 5, 5, 0},
    {2, 2, 1, 4, 1, 4, 4, 1},
    {3, 3, 2, 1, 3, 5, 5, 2},
    {1, 1, 3, 4, 4, 2, 2, 3},
    {2, 2, 4, 1, 2, 4, 4, 0},
    {3, 3, 3, 2, 1, 1, 1, 1},
    {1, 1, 2, 3, 4, 5, 5, 2},
};

using BoneTable = float[kGradeCount][kGradeCount];  // [arm grade][chest grade]

// Arm bone x by the arm's grade (row) and the chest's grade (column); body type 2 has its
// own narrower pair of tables.
inline constexpr BoneTable kArmLeftType2 = {
    {-28.23f, -22, -26, -36, -55, -55, -61, -79},
    {-22, -24.9f, -24.9f, -33, -50, -53, -61, -75},
    {-22, -21, -22, -33, -50, -51, -61, -75},
    {-30, -30, -30, -40, -55, -58, -66, -78},
    {-18, -19, -19, -28, -46, -46, -54, -67},
    {-27, -26, -26, -33, -53, -52, -64, -73},
    {-33, -32, -31, -39, -60, -60, -68, -76},
    {-47.83f, -46, -46, -52, -68, -68, -80, -94},
};
inline constexpr BoneTable kArmRightType2 = {
    {31.55f, 23, 23, 35, 51, 51, 60, 76},
    {23, 25.96f, 25.96f, 33, 49, 50, 60, 73},
    {23, 23, 25, 33, 49, 50, 63, 73},
    {36, 36, 32, 40, 55, 58, 64, 78},
    {26, 28, 24, 34, 49, 49, 58, 70},
    {26, 25, 25, 31, 51, 50, 58, 68},
    {33, 31, 30, 37, 58, 58, 68, 68},
    {45.28f, 44, 44, 48, 62, 62, 75, 89},
};
inline constexpr BoneTable kArmLeftOther = {
    {-20.74f, -16, -38.99f, -57.84f, -64, -91, -117, -115},
    {-20.74f, -20.74f, -41.99f, -57.84f, -64, -85.53f, -120.22f, -118},
    {-20.74f, -20.74f, -41.99f, -57.84f, -70.9f, -92.35f, -120.22f, -123.74f},
    {-20.74f, -20.74f, -36.3f, -53.15f, -62.7f, -85.53f, -116.31f, -119.59f},
    {-29.79f, -29.79f, -42.8f, -60.29f, -75.86f, -92.35f, -124.31f, -123.74f},
    {-40.84f, -40.84f, -51.74f, -68.25f, -86.76f, -104, -132.74f, -138.32f},
    {-56.74f, -45.31f, -61.5f, -73.55f, -86.76f, -113.91f, -142.65f, -143.69f},
    {-56.74f, -56.74f, -67.19f, -80.23f, -82.19f, -110.52f, -136.79f, -149.34f},
};
inline constexpr BoneTable kArmRightOther = {
    {24.17f, 19, 41.68f, 53.36f, 67.29f, 87.21f, 110, 113},
    {24.17f, 24.17f, 41.68f, 47.64f, 58.17f, 76.61f, 110, 110},
    {24.17f, 24.17f, 48.35f, 47.64f, 69.9f, 86.75f, 115.34f, 110},
    {24.17f, 24.17f, 39.41f, 47.64f, 62.96f, 78.82f, 105.57f, 106.95f},
    {35.22f, 35.22f, 48.35f, 61.37f, 74.85f, 93.68f, 117.47f, 115.83f},
    {45.27f, 45.27f, 58.11f, 70.55f, 85.75f, 93.68f, 125.39f, 127.67f},
    {54.52f, 42.37f, 53.23f, 65, 80.8f, 93.68f, 125.39f, 121.75f},
    {54.52f, 54.52f, 59.81f, 70.97f, 74.85f, 93.68f, 121.75f, 132.64f},
};

// Leg bone x by the leg's grade, the same for every body type.
inline constexpr float kLegLeft[kGradeCount] = {-19.78f, -19.78f, -19.78f, -27.59f, -27.59f, -34, -40, -54};
inline constexpr float kLegRight[kGradeCount] = {20.67f, 27, 27, 29, 29, 34, 45, 54};

}  // namespace character
