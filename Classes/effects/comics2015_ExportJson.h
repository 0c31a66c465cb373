#pragma once
// The intro comic strip: armature, animation and texture records "comics2015", one movement
// per panel of the story.

// Registers the data unless armature data "comics2015" is registered already.
void Append_comics2015_ExportJson();
