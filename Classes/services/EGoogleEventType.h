#pragma once

// Event ids of the game services' events; the game publishes none.
enum EGoogleEventType : int {};
