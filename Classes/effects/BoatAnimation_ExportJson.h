#pragma once
// A rocking boat on shining water: armature, animation and texture records "BoatAnimation",
// movement "Animation1".

// Registers the data unless armature data "BoatAnimation" is registered already.
void Append_BoatAnimation_ExportJson();
