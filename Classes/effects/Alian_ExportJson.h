#pragma once
// An alien on a floating floor with light bulbs: armature, animation and texture records
// "AlianAnimation", movements "Appearance" and "Living".

// Registers the data unless armature data "AlianAnimation" is registered already.
void Append_Alian_ExportJson();
