#pragma once
// An IK constraint of one posed skeleton: one bone aims at its target bone; two bones (a
// parent and its child) bend at the joint so the child's tip reaches the target.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace bw {

class Bone;
class Skeleton;

class IkConstraint {
public:
    const IkConstraintData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone& getTarget() const { return *target_; }
    void setTarget(Bone& target);
    float getMix() const { return mix_; }
    // 0 = the animated pose, 1 = fully solved.
    void setMix(float mix);
    bool getBendPositive() const { return bendPositive_; }
    void setBendPositive(bool positive);

private:
    friend class Skeleton;
    // Turns the constrained bones' applied rotations towards the target (world transforms
    // must be current).
    void solve(const Affine& root);
    Skeleton* skeleton_ = nullptr;
    const IkConstraintData* data_ = nullptr;
    std::vector<Bone*> bones_;
    Bone* target_ = nullptr;
    float mix_ = 1;
    bool bendPositive_ = true;
};

}  // namespace bw
