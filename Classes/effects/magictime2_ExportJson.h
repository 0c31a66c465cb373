#pragma once
// The magic-time banner shown when the bonus shots of a won level begin: armature, animation and
// texture records "magictime2", movement "Animation1".

// Registers the data unless armature data "magictime2" is registered already.
void Append_magictime2_ExportJson();
