#pragma once
// A bundle of swinging boost pictures and a five-picture flip-book: armature, animation and
// texture records "NewProject2", movements "Animation3" and "Animation1".

// Registers the data unless armature data "NewProject2" is registered already.
void Append_NewProject2_ExportJson();
