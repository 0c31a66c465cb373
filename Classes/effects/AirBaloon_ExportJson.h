#pragma once
// The comic of the third world: the bear rises in a balloon over the clouds. Armature, animation
// and texture records "AirBaloon", movement "AirBaloon"; its pictures are the frames of the sheets
// "AirBaloon0.plist" (the sky) and "AirBaloon1.plist" (the balloon and its crew).

// Registers the data unless armature data "AirBaloon" is registered already.
void Append_AirBaloon_ExportJson();
