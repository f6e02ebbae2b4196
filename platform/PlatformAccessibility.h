#pragma once

// Tells Qt's accessibility how a screen reader meets our own widgets: the spin field as a spin
// button with a value, the picture control as an image, a label marked as a link as a link.
// Safe to call more than once; every such widget calls it when it is made.
void InstallPlatformAccessibility();
