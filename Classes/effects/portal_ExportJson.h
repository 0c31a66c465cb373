#pragma once
// A floating space portal with a ring, a spiral, fire and two particle displays: armature,
// animation and texture records "portal", movements "Appearance" and "Living".

// Registers the data unless armature data "portal" is registered already.
void Append_portal_ExportJson();
