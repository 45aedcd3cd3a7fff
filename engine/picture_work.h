// The picture an encoder is given: the decoded one, a cropped view of it, or a picture of
// the output size made with libswscale (crop, resize, pixel format) and painted pad bands.
#pragma once

#include "engine/conversion_state.h"

namespace engine {

// Chooses how pictures of in_w x in_h reach the encoder: as they are, through moved plane
// origins (crop only), copied between pad bands, or through the scaler.
void choose_picture_path(OutputStream& ost, int in_w, int in_h);

// The picture to encode for `decoded`, or null when its pixel format cannot be converted.
// A picture other than `decoded` is ost.work_picture, valid until the next call.
AVFrame* picture_for_encoder(OutputStream& ost, AVFrame* decoded);

// Paints the pad bands of `picture` (8-bit planar YUV) with the pad colour.
void paint_bands(AVFrame* picture, const OutputStream& ost);

} // namespace engine
