/*
 * Turns one or two parameter values into a weight per clip and a common cycle length. Add fills
 * motions_, sorted for 1-D because Weights looks for the neighbouring pair around the value.
 * Weights writes one entry per motion in the same order and CycleLength reads them back by index,
 * so no motion may be added between the two calls.
 */
#include "engine/anim/BlendTree.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/base/Log.h"

namespace engine {

BlendTree::BlendTree(bool twoD, std::string x, std::string y)
    : twoD_(twoD), parameterX_(std::move(x)), parameterY_(std::move(y)) {
}

std::shared_ptr<BlendTree> BlendTree::Make1D(std::string parameter) {
    // The constructor is private, so make_shared cannot reach it and the object is made with new.
    return std::shared_ptr<BlendTree>(new BlendTree(false, std::move(parameter), {}));
}

std::shared_ptr<BlendTree> BlendTree::Make2D(std::string parameterX, std::string parameterY) {
    return std::shared_ptr<BlendTree>(
        new BlendTree(true, std::move(parameterX), std::move(parameterY)));
}

BlendTree& BlendTree::Add(std::shared_ptr<const AnimationClip> clip, float threshold) {
    return Add(std::move(clip), glm::vec2(threshold, 0.0f));
}

BlendTree& BlendTree::Add(std::shared_ptr<const AnimationClip> clip, glm::vec2 position) {
    if (!clip) {
        Log::Warning("BlendTree: a motion without a clip was ignored");
        return *this;
    }
    Motion m{std::move(clip), twoD_ ? position : glm::vec2(position.x, 0.0f)};
    if (twoD_) {
        motions_.push_back(std::move(m));
    } else {
        // upper_bound lands after equal thresholds, so those keep the order they were added in.
        // The front entry is the lowest threshold, and its clip is the one Reference returns.
        const auto at =
            std::upper_bound(motions_.begin(), motions_.end(), m.position.x,
                             [](float t, const Motion& other) { return t < other.position.x; });
        motions_.insert(at, std::move(m));
    }
    return *this;
}

void BlendTree::Weights(glm::vec2 value, std::vector<float>& out) const {
    const std::size_t n = motions_.size();
    out.assign(n, 0.0f);
    if (n == 0) return;
    if (n == 1) {
        out[0] = 1.0f;
        return;
    }
    if (!twoD_) {
        const float x = value.x;
        // Values at or beyond the ends take one motion alone, which leaves the loop below an x
        // strictly between them.
        if (x <= motions_.front().position.x) {
            out.front() = 1.0f;
            return;
        }
        if (x >= motions_.back().position.x) {
            out.back() = 1.0f;
            return;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float a = motions_[i].position.x, b = motions_[i + 1].position.x;
            if (x < a || x > b) continue;
            // With thresholds 0, 0.5 and 1 and x = 0.6, the second pair matches: f = 0.1 / 0.5 =
            // 0.2, so the weights are 0, 0.8 and 0.2. The b > a test avoids a division by zero
            // between equal thresholds.
            const float f = b > a ? (x - a) / (b - a) : 0.0f;
            out[i] = 1.0f - f;
            out[i + 1] = f;
            return;
        }
        return;
    }
    // Gradient bands: each motion's influence falls from 1 at its point to 0 at the far side of
    // every band it shares with another motion; the smallest of those is its raw weight.
    float total = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 pi = motions_[i].position;
        float w = 1.0f;
        // Stops once w reaches 0, as a minimum cannot rise again.
        for (std::size_t j = 0; j < n && w > 0.0f; ++j) {
            if (j == i) continue;
            const glm::vec2 band = motions_[j].position - pi;
            const float len2 = glm::dot(band, band);
            if (len2 <= 1e-12f) continue;  // two motions on one point share it
            // The dot product over len2 tells how far along the band the value lies. For motions
            // at (0,0) and (1,0) and a value of (0.25,0), the first gets 1 - 0.25 = 0.75 and the
            // second 1 - 0.75 = 0.25.
            w = std::min(w, std::clamp(1.0f - glm::dot(value - pi, band) / len2, 0.0f, 1.0f));
        }
        out[i] = w;
        total += w;
    }
    if (total <= 0.0f) {
        // Cannot happen for a finite point, but keep a pose: the nearest motion.
        std::size_t best = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (glm::distance(value, motions_[i].position) <
                glm::distance(value, motions_[best].position))
                best = i;
        }
        out[best] = 1.0f;
        return;
    }
    // Raw weights need not sum to 1: two motions that share the value's own point get 1 each and
    // end at 0.5.
    for (float& w : out)
        w /= total;
}

float BlendTree::CycleLength(const std::vector<float>& weights) const {
    float length = 0.0f;
    // Add turns null clips away, so each clip here can be dereferenced; a weights vector shorter
    // than the motions just ends the sum early.
    for (std::size_t i = 0; i < motions_.size() && i < weights.size(); ++i)
        length += weights[i] * motions_[i].clip->Length();
    return std::max(length, 1e-4f);
}

const AnimationClip* BlendTree::Reference() const {
    return motions_.empty() ? nullptr : motions_.front().clip.get();
}

}  // namespace engine
