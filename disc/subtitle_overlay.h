// Drawing a decoded DVD subtitle into a YUV 4:2:0 picture.
#pragma once

struct AVFrame;
struct AVSubtitle;

// Blends every bitmap of `subtitle` into `picture` (which must be writable, YUV420P).
void DrawSubtitle(const AVSubtitle& subtitle, AVFrame* picture);
