// TEMPORARY stand-in declarations until the trig branch lands.
#ifndef MATRIX3D_TRIG_H
#define MATRIX3D_TRIG_H
float m3dAtan2Degrees(float y, float x);
float m3dAsinDegrees(float x);
float m3dAcosDegrees(float x);
float m3dAtan2Radians(float y, float x);
float m3dAsinRadians(float x);
float m3dAcosRadians(float x);
#endif
