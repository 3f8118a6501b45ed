/*
 * Keeps the fixed properties of each screen in one constant table, whose rows must stay in
 * ProfileId order because GetProfile indexes it by the id's value.
 */
#include "platform/profile.h"

namespace slots {

namespace {
constexpr Profile kProfiles[] = {
    {ProfileId::A, 640, 350, 16, 80, 25, 8, 14, 0.73, 15},
    {ProfileId::B, 720, 348, 2, 80, 25, 9, 14, 0.75, 1},
    {ProfileId::C, 320, 200, 4, 40, 25, 8, 8, 5.0 / 6.0, 3},
};
}  // namespace

const Profile& GetProfile(ProfileId id) { return kProfiles[static_cast<int>(id)]; }

}  // namespace slots
