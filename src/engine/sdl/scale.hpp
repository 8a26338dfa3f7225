// Pictures resampled once to the size they are drawn at: a steady frame then copies them 1:1
// instead of SDL stretching them again on every draw.
#pragma once

#include <SDL.h>

#include <vector>

namespace eng::sdl {

// The picture at w x h pixels in ARGB8888, with alpha premultiplied while filtering so clear
// pixels do not darken the edges: each target pixel averages the source area it covers when
// shrinking, and blends its nearest four when growing. Null when no surface can be made.
SDL_Surface* scalePicture(const SDL_Surface* picture, int w, int h);

// The same resampling fed one source row at a time, top to bottom, so a decoder can hand over
// rows as it reads them: only the target rows still taking source rows are held besides the
// target, never the whole source.
class RowScaler {
  public:
    // The source's size and the target's, each at least 1.
    RowScaler(int fromW, int fromH, int w, int h);
    ~RowScaler();
    RowScaler(const RowScaler&) = delete;
    RowScaler& operator=(const RowScaler&) = delete;

    // The next source row: fromW 32-bit texels whose channels sit where `format` says.
    void addRow(const Uint32* texels, const SDL_PixelFormat* format);
    // The target once every source row is in (its owner then the caller); else null.
    SDL_Surface* finish();

    // The resampling's weights along one side.
    struct Taps {
        int first = 0;
        std::vector<float> weights;
    };
    struct Pixel {
        float a = 0, r = 0, g = 0, b = 0;  // colour premultiplied by alpha
    };

  private:
    int fromH_, rowsIn_ = 0;
    std::vector<Taps> across_, down_;
    SDL_Surface* target_;
    // The source row shrunk across, and the sums of the target rows from firstOpen_ on that
    // have taken some of their source rows.
    std::vector<Pixel> shrunk_;
    std::vector<std::vector<Pixel>> open_;
    int firstOpen_ = 0;
};

}  // namespace eng::sdl
