#pragma once
// The comic of the second world: a bear blinks before the clowns' valley, then walks into it.
// Armature, animation and texture records "ClownValle", movements "BearBlink" and "BearWalck";
// its pictures are the frames of the sheet "ClownValle0.plist".

// Registers the data unless armature data "ClownValle" is registered already.
void Append_ClownValle_ExportJson();
