#pragma once
// The flying television with flapping wings and a text panel: armature, animation and texture
// records "FlyingTV", movements "FlyLife" and "FlyShots".

// Registers the data unless armature data "FlyingTV" is registered already.
void Append_FlyingTV_ExportJson();
