#pragma once

// Tells Qt's accessibility how a screen reader meets our own widgets: the spin field as a spin
// button with a value, the picture control as an image, a label marked as a link as a link, and
// the announcer as a notification.
// The application object calls it; safe to call more than once.
void InstallPlatformAccessibility();
