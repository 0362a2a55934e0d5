// Looks for the fair's rides and props: a carousel under a striped canopy
// with horses on poles, a big wheel with rims, spokes and cabins, a coaster's
// track on trestles, bumper cars in their arena, booths and stalls with
// their toppers, lamps, bins and a circus tent. Each is a Builder for the
// prop looks' table (see prop_parts.h for how a look is laid out).
#pragma once

#include "scenes/prop_parts.h"

void carousel_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void carousel_pole_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void big_wheel_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void wheel_leg_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void coaster_track_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void trestle_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void bumper_arena_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void bumper_car_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void stall_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void ticket_booth_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void popcorn_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void food_cart_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void ice_cream_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void balloon_stand_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void game_stall_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void prize_booth_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void striped_column_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void lamp_post_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void bin_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void bollard_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void hydrant_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void fountain_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void circus_tent_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
void haunted_house_look(Parts& p, eng::Vec3 s, eng::Vec4 c);
