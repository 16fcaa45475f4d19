// The mean quiz's background: a blue sky, lighter towards the horizon, with soft white clouds.
// Each cloud is a cluster of round blobs whose densities add up; the sum fades from the sky into
// white, a little greyer on the clouds' undersides.
#include "Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Blob {
    double x, y, radius;
};

// A fixed generator, so that the picture is the same on every run: the standard fixes mt19937's
// sequence exactly, and the values are scaled here rather than through a distribution.
class Dice {
public:
    double between(double low, double high) { return low + (high - low) * (double(mEngine()) / 4294967296.0); }

private:
    std::mt19937 mEngine{20240521u};
};

std::vector<Blob> cloudBlobs()
{
    // Cloud centres and sizes: a few large banks and some small wisps.
    struct Cloud {
        double x, y, width, height;
        int blobs;
    };
    const Cloud clouds[] = {
        {60, 50, 90, 28, 14},  {215, 38, 110, 30, 16}, {140, 120, 120, 34, 18},
        {290, 150, 70, 22, 10}, {40, 180, 80, 24, 12},  {200, 205, 100, 26, 14},
    };
    Dice dice;
    std::vector<Blob> blobs;
    for (const Cloud &cloud : clouds) {
        for (int i = 0; i < cloud.blobs; ++i) {
            const double dx = dice.between(-0.5, 0.5) * cloud.width;
            // Blobs sit higher in the middle of a cloud, so it bulges upwards over a flatter base.
            const double bulge = 1.0 - std::abs(dx) / (cloud.width * 0.5);
            const double dy = dice.between(-0.5, 0.2) * cloud.height * (0.4 + 0.6 * bulge);
            const double radius = dice.between(0.35, 0.65) * cloud.height * (0.6 + 0.5 * bulge);
            blobs.push_back({cloud.x + dx, cloud.y + dy, radius});
        }
    }
    return blobs;
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QImage clouds()
{
    const std::vector<Blob> blobs = cloudBlobs();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        const double height = double(y) / (kHeight - 1);
        // Sky: deep blue at the top, pale blue near the horizon.
        const double skyR = 40 + 120 * height;
        const double skyG = 110 + 100 * height;
        const double skyB = 205 + 45 * height;
        for (int x = 0; x < kWidth; ++x) {
            double density = 0;
            double underside = 0;
            for (const Blob &blob : blobs) {
                const double dx = x - blob.x;
                const double dy = y - blob.y;
                const double weight = std::exp(-(dx * dx + dy * dy) / (2 * blob.radius * blob.radius));
                density += weight;
                underside += weight * std::clamp(dy / blob.radius, 0.0, 1.5);
            }
            const double cover = smoothstep(0.25, 1.1, density);
            const double shade = density > 0 ? std::clamp(underside / density, 0.0, 1.0) : 0;
            const double white = 255 - 45 * shade;
            const auto channel = [&](double sky, double cloud) {
                return int(std::lround(std::clamp(sky + (cloud - sky) * cover, 0.0, 255.0)));
            };
            image.setPixel(x, y, qRgb(channel(skyR, white), channel(skyG, white), channel(skyB, white + 4 * shade)));
        }
    }
    return image;
}

} // namespace

QByteArray drawClouds()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    // Baseline, not progressive or optimised: the plainest encoding, the same bytes every time.
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(clouds()))
        qFatal("cannot write the cloud picture: %s", qPrintable(writer.errorString()));
    return bytes;
}
