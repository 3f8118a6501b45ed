#include "platform/profile.h"

namespace slots {

namespace {
// The 4:3 picture height over the pixel height: how much taller each pixel is than wide.
constexpr double Stretch(int w, int h) { return (w * 3.0 / 4.0) / h; }

constexpr Profile kProfiles[] = {
    {ProfileId::A, 640, 350, 16, 80, 25, 8, 14, 0.73, 15, Stretch(640, 350)},
    {ProfileId::B, 720, 348, 2, 80, 25, 9, 14, 0.75, 1, Stretch(720, 348)},
    {ProfileId::C, 320, 200, 4, 40, 25, 8, 8, 5.0 / 6.0, 3, Stretch(320, 200)},
};
}  // namespace

const Profile& GetProfile(ProfileId id) { return kProfiles[static_cast<int>(id)]; }

}  // namespace slots
