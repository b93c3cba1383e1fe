/*
 * Serialises a model document into section byte streams, appending each value through one
 * SectionWriter that holds the output buffer and the first error. WriteModelSections goes through
 * the section numbers, WriteModelSection empties the buffer and calls WriteSection, and that
 * function's switch picks the record writers, which nest by handing the same SectionWriter down. A
 * failure does not stop the writing; the outcome is judged at the end through Ok(). Values go out
 * without field names, so the order of the calls is the format, and moving one line changes what a
 * reader must expect.
 */
#include "contentkit/model_sections.h"

#include "graphics/model/model_section_stream.h"

namespace contentkit {

namespace {

namespace internal = sce::SampleUtil::Graphics::Collada::Internal;

// Keeps a reference to the caller's vector, which must outlive the writer. The error is sticky:
// once set, later calls still append bytes, but the section counts as failed.
class SectionWriter {
public:
    explicit SectionWriter(std::vector<uint8_t>& out) : out_(out) {}

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    void U8(uint8_t value) { internal::AppendSectionU8(out_, value); }
    void U16(uint16_t value) { internal::AppendSectionU16(out_, value); }
    void U32(uint32_t value) { internal::AppendSectionU32(out_, value); }
    // Stored as the same 32 bits, so -1 goes out as 0xFFFFFFFF.
    void I32(int32_t value) { internal::AppendSectionU32(out_, static_cast<uint32_t>(value)); }
    void F32(float value) { internal::AppendSectionF32(out_, value); }
    // Takes the values alone; where their number can vary, the caller writes it beforehand, as
    // WriteSource and WriteNewParam do.
    void F32s(std::span<const float> values) { internal::AppendSectionF32s(out_, values); }
    void Str(const std::string& value) {
        // A refused string is only recorded here. The record writers have no return value to
        // check, so they carry on with the next field.
        if (!internal::AppendSectionString(out_, value)) Fail("string cannot be stored: \"" + value + "\"");
    }
    // A u16 list count.
    template <typename List>
    void Count(const List& list) {
        // 65535 records still pass. With 65536 the cast below would store 0 while the records
        // still followed, so the recorded error is what keeps such a section from being accepted.
        if (list.size() > 0xFFFF) Fail("list of more than 65535 records");
        U16(static_cast<uint16_t>(list.size()));
    }
    // Writes the records without a count, for layouts that put several counts together ahead of
    // their lists. The caller must have called Count for the same list earlier. The callback
    // receives this writer, so nested records share its buffer and error.
    template <typename T, typename WriteOne>
    void Records(const std::vector<T>& list, WriteOne writeOne) {
        for (const T& record : list) writeOne(*this, record);
    }
    // The count stands directly before its records. Swapping this for Count and Records at
    // separate places, or the reverse, changes the layout.
    template <typename T, typename WriteOne>
    void List(const std::vector<T>& list, WriteOne writeOne) {
        Count(list);
        Records(list, writeOne);
    }
    // A flag, then the optional part when it is there.
    template <typename T, typename WriteOne>
    void Optional(const std::unique_ptr<T>& part, WriteOne writeOne) {
        // A null pointer leaves a single 0 byte and nothing else; the callback never sees a null
        // part.
        U8(part ? 1 : 0);
        if (part) writeOne(*this, *part);
    }
    void Fail(const std::string& message) {
        // The first message wins, since later failures may only follow from it. The message must
        // not be empty, because Ok() judges by the text alone.
        if (error_.empty()) error_ = message;
    }
    // For objects that append their own bytes. Such writes bypass the error handling here, so the
    // caller has to pass their failure to Fail.
    std::vector<uint8_t>& Bytes() { return out_; }

private:
    std::vector<uint8_t>& out_;
    std::string error_;
};

// Writes no count; WriteSource puts the number of names ahead of the array id, before it calls
// this.
void WriteStrings(SectionWriter& w, const std::vector<std::string>& list) {
    w.Records(list, [](SectionWriter& s, const std::string& value) { s.Str(value); });
}

void WriteInput(SectionWriter& w, const dae::Common::Input& input) {
    w.U32(input.offset);
    w.Str(input.semantic);
    w.U32(input.semanticCode);
    w.Str(input.source);
    w.U32(input.set);
}

// Also without a count. Triangles and vertices store it as the first field of their record and the
// inputs as the last, with other fields between.
void WriteInputs(SectionWriter& w, const std::vector<dae::Common::Input>& inputs) { w.Records(inputs, WriteInput); }

void WriteParam(SectionWriter& w, const dae::DataFlow::Param& param) {
    w.Str(param.name);
    w.Str(param.sid);
    w.Str(param.type);
    w.Str(param.semantic);
    w.Str(param.ref);
}

// The parameter count leads the record, but the parameters themselves come after source, count and
// stride.
void WriteAccessor(SectionWriter& w, const dae::DataFlow::Accessor& accessor) {
    w.Count(accessor.params);
    w.Str(accessor.source);
    w.U32(accessor.count);
    w.U32(accessor.stride);
    w.Records(accessor.params, WriteParam);
}

void WriteSource(SectionWriter& w, const dae::DataFlow::Source& source) {
    w.Str(source.id);
    w.Str(source.name);
    w.U16(source.arrayKind);
    // Two nested flags: no technique gives 0, a technique without an accessor gives 1 then 0, and
    // one with an accessor gives 1, 1 and the accessor.
    w.Optional(source.technique, [](SectionWriter& s, const dae::DataFlow::SourceTechnique& technique) {
        s.Optional(technique.accessor, WriteAccessor);
    });
    w.U8(source.referenceKind);
    // An array is written only when the kind and the matching pointer agree. A float kind with a
    // null floatArray ends in the 0 flag below, and a nameArray held under the float kind is not
    // written.
    if (source.arrayKind == dae::DataFlow::kFloatArray && source.floatArray) {
        w.U8(1);
        // The number of values comes before the array id and the values after it, so 12 floats go
        // out as 12, the id, then the 12 floats.
        w.U32(static_cast<uint32_t>(source.floatArray->values.size()));
        w.Str(source.floatArray->id);
        w.F32s(source.floatArray->values);
    } else if (source.arrayKind == dae::DataFlow::kNameArray && source.nameArray) {
        w.U8(1);
        // A 32-bit count, unlike the 16-bit one of Count, so the limit of 65535 records does not
        // apply to names.
        w.I32(static_cast<int32_t>(source.nameArray->names.size()));
        w.Str(source.nameArray->id);
        w.U16(source.nameArray->referenceKind);
        WriteStrings(w, source.nameArray->names);
    } else {
        w.U8(0);
    }
}

void WriteTriangles(SectionWriter& w, const dae::Geometry::Triangles& triangles) {
    w.Count(triangles.inputs);
    w.Str(triangles.material);
    w.U32(triangles.triangleCount);
    // The number of indices needs 32 bits, as a mesh can have more than 65535 of them, while each
    // index is a 16-bit value. It is written beside triangleCount, which is taken from the record
    // and not worked out from the indices.
    w.U32(static_cast<uint32_t>(triangles.indices.size()));
    for (uint16_t index : triangles.indices) w.U16(index);
    WriteInputs(w, triangles.inputs);
}

void WriteVertices(SectionWriter& w, const dae::Geometry::Vertices& vertices) {
    w.Count(vertices.inputs);
    w.Str(vertices.id);
    WriteInputs(w, vertices.inputs);
}

void WriteGeometry(SectionWriter& w, const dae::Geometry::Geometry& geometry) {
    w.Str(geometry.id);
    w.Str(geometry.name);
    // Without a mesh the record ends after the 0 flag. With one, sources, triangles and vertices
    // follow, each list led by its own count.
    w.Optional(geometry.mesh, [](SectionWriter& s, const dae::Geometry::Mesh& mesh) {
        s.List(mesh.sources, WriteSource);
        s.List(mesh.triangles, WriteTriangles);
        s.List(mesh.vertices, WriteVertices);
    });
}

void WriteAnimation(SectionWriter& w, const dae::Animation::Animation& animation) {
    w.Str(animation.id);
    // The three counts stand together, then the three lists in the same order. With 3 sources, 1
    // sampler and 1 channel the counts 3, 1, 1 come first, then the sources, the sampler and the
    // channel.
    w.Count(animation.sources);
    w.Count(animation.samplers);
    w.Count(animation.channels);
    w.Records(animation.sources, WriteSource);
    w.Records(animation.samplers, [](SectionWriter& s, const dae::Animation::Sampler& sampler) {
        s.Str(sampler.id);
        s.Count(sampler.inputs);
        WriteInputs(s, sampler.inputs);
    });
    w.Records(animation.channels, [](SectionWriter& s, const dae::Animation::Channel& channel) {
        s.Str(channel.source);
        s.Str(channel.target);
    });
}

// The signed 32-bit count comes first; an empty list is just a count of 0.
void WriteI32s(SectionWriter& w, const std::vector<int32_t>& values) {
    w.I32(static_cast<int32_t>(values.size()));
    for (int32_t value : values) w.I32(value);
}

void WriteSkin(SectionWriter& w, const dae::Controller::Skin& skin) {
    w.Str(skin.source);
    w.Count(skin.sources);
    // The matrix sits between the count of the sources and the sources themselves, and no element
    // count is written for it here.
    w.F32s(skin.bindShapeMatrix);
    w.Records(skin.sources, WriteSource);
    w.Optional(skin.joints, [](SectionWriter& s, const dae::Controller::Joints& joints) {
        s.Count(joints.inputs);
        WriteInputs(s, joints.inputs);
    });
    w.Optional(skin.vertexWeights, [](SectionWriter& s, const dae::Controller::VertexWeights& weights) {
        // The count field itself is not written; only the size of influenceCounts goes out, as the
        // length of that list. A count of 100 with 99 entries would lose the difference without a
        // trace, so it is reported here.
        if (weights.influenceCounts.size() != static_cast<size_t>(weights.count)) {
            s.Fail("vertex weights: count and influence counts differ");
        }
        WriteI32s(s, weights.influenceCounts);
        WriteI32s(s, weights.pairValues);
        s.Count(weights.inputs);
        WriteInputs(s, weights.inputs);
    });
}

// Shared by the controller and geometry instances of a node, which wrap it in a flag of their own.
// The technique adds a second flag, and its accessor a third.
void WriteBindMaterial(SectionWriter& w, const dae::Common::BindMaterial& material) {
    w.Optional(material.technique, [](SectionWriter& s, const dae::Common::TechniqueCommon& technique) {
        s.Optional(technique.accessor, WriteAccessor);
        s.List(technique.instanceMaterials, [](SectionWriter& t, const dae::Common::InstanceMaterial& instance) {
            t.Str(instance.symbol);
            t.Str(instance.target);
            // Both counts precede both lists, so these two cannot be turned into List calls
            // without changing the layout.
            t.Count(instance.binds);
            t.Count(instance.bindVertexInputs);
            t.Records(instance.binds, [](SectionWriter& u, const dae::Common::Bind& bind) {
                u.Str(bind.semantic);
                u.Str(bind.target);
            });
            t.Records(instance.bindVertexInputs, [](SectionWriter& u, const dae::Common::BindVertexInput& input) {
                u.Str(input.semantic);
                u.Str(input.inputSemantic);
                u.U32(input.inputSet);
            });
        });
    });
}

// Writes a node and its whole subtree depth first: the first child with all its descendants is
// complete before the second child begins. The four counts come before any of the lists, and the
// instances of a node come after its children. The recursion goes as deep as the tree.
void WriteNode(SectionWriter& w, const dae::Scene::Node& node) {
    w.Str(node.id);
    w.Str(node.sid);
    w.Str(node.name);
    w.Str(node.type);
    w.Count(node.elements);
    w.Count(node.children);
    w.Count(node.instanceControllers);
    w.Count(node.instanceGeometries);
    for (const auto& element : node.elements) {
        // The type goes ahead of the element's own bytes, so that it is known before they are
        // read.
        w.U16(element->GetType());
        // The element appends straight to the shared buffer and reports only true or false, so its
        // failure has to be turned into the writer's error here.
        if (!element->Write(w.Bytes())) w.Fail("transformation element sid cannot be stored");
    }
    w.Records(node.children, WriteNode);
    w.Records(node.instanceControllers, [](SectionWriter& s, const dae::Controller::InstanceController& instance) {
        s.Str(instance.url);
        s.List(instance.skeletons, [](SectionWriter& t, const std::string& skeleton) { t.Str(skeleton); });
        s.Optional(instance.bindMaterial, WriteBindMaterial);
    });
    w.Records(node.instanceGeometries, [](SectionWriter& s, const dae::Geometry::InstanceGeometry& instance) {
        s.Str(instance.url);
        s.Optional(instance.bindMaterial, WriteBindMaterial);
    });
}

// Both alternatives are written whatever isColor says: the colour values and the two texture
// strings keep their places in every record.
void WriteColorOrTexture(SectionWriter& w, const dae::effect::ColorOrTexture& value) {
    w.U8(value.isColor);
    w.F32s(value.color);
    w.Str(value.texture);
    w.Str(value.texcoord);
}

// No flag for the shininess goes into the stream. Its presence follows from the kind of block, so
// the callers fix hasShininess: true for phong and blinn, false for lambert.
void WriteShading(SectionWriter& w, const dae::effect::ShadingBlock& block, bool hasShininess) {
    WriteColorOrTexture(w, block.emission);
    WriteColorOrTexture(w, block.ambient);
    WriteColorOrTexture(w, block.diffuse);
    WriteColorOrTexture(w, block.specular);
    if (hasShininess) w.F32(block.shininess);
    w.U8(block.flag);
    w.List(block.extras, [](SectionWriter& s, const std::string& extra) { s.Str(extra); });
}

void WriteNewParam(SectionWriter& w, const dae::effect::NewParam& param) {
    w.Str(param.sid);
    w.Str(param.semantic);
    w.U32(param.valueType);
    // The number of floats is a field of its own, as a parameter can carry any number of them. A
    // parameter without floats stores 0, and the surface flag follows.
    w.U32(static_cast<uint32_t>(param.floats.size()));
    w.F32s(param.floats);
    w.Optional(param.surface, [](SectionWriter& s, const dae::effect::Surface& surface) {
        s.Str(surface.initFrom);
        s.Str(surface.second);
    });
    w.Optional(param.sampler, [](SectionWriter& s, const dae::effect::Sampler2D& sampler) {
        s.Str(sampler.source);
        s.Str(sampler.wrapS);
        s.Str(sampler.wrapT);
        s.Str(sampler.minFilter);
        s.Str(sampler.magFilter);
        s.Str(sampler.mipFilter);
    });
}

void WriteShader(SectionWriter& w, const dae::effect::Shader& shader) {
    w.Str(shader.stage);
    w.Str(shader.second);
    // A bind stores its symbol even when it has no parameter; a 0 flag then ends the bind.
    w.List(shader.binds, [](SectionWriter& s, const dae::effect::ShaderBind& bind) {
        s.Str(bind.symbol);
        s.Optional(bind.param, WriteParam);
    });
    w.Optional(shader.name, [](SectionWriter& s, const dae::effect::Name& name) {
        s.Str(name.source);
        s.Str(name.entry);
    });
}

void WritePass(SectionWriter& w, const dae::effect::Pass& pass) {
    w.Str(pass.sid);
    w.List(pass.shaders, WriteShader);
    w.Optional(pass.blend, [](SectionWriter& s, const dae::effect::BlendFunc& blend) {
        s.Str(blend.src);
        s.Str(blend.dest);
    });
}

void WriteEffect(SectionWriter& w, const dae::effect::Effect& effect) {
    w.Str(effect.id);
    w.Str(effect.name);
    // The counts of both profile kinds come first, then all common profiles, then all shader
    // profiles.
    w.Count(effect.commonProfiles);
    w.Count(effect.shaderProfiles);
    w.Records(effect.commonProfiles, [](SectionWriter& s, const dae::effect::ProfileCommon& profile) {
        s.List(profile.newParams, WriteNewParam);
        s.Optional(profile.technique, [](SectionWriter& t, const dae::effect::CommonTechnique& technique) {
            t.Str(technique.sid);
            // Each of the three shading models has its own flag, in this fixed order. A technique
            // with only blinn gives 0, then 1 and the block, then 0. The generic parameter lets
            // one form of callback accept each model's type.
            t.Optional(technique.phong, [](SectionWriter& u, const auto& block) { WriteShading(u, block, true); });
            t.Optional(technique.blinn, [](SectionWriter& u, const auto& block) { WriteShading(u, block, true); });
            t.Optional(technique.lambert, [](SectionWriter& u, const auto& block) { WriteShading(u, block, false); });
        });
    });
    w.Records(effect.shaderProfiles, [](SectionWriter& s, const dae::effect::ProfileShader& profile) {
        // The counts of includes and parameters go ahead of both lists, while the passes further
        // down use a count directly before their records.
        s.Count(profile.includes);
        s.Count(profile.newParams);
        s.Records(profile.includes, [](SectionWriter& t, const dae::effect::Include& include) {
            t.Str(include.sid);
            t.Str(include.url);
        });
        s.Records(profile.newParams, WriteNewParam);
        s.Optional(profile.technique, [](SectionWriter& t, const dae::effect::ShaderTechnique& technique) {
            t.Str(technique.sid);
            t.List(technique.passes, WritePass);
        });
    });
}

// The top-level shape differs by section: the asset is one string, the scene an optional part, and
// the others are counted lists, so an empty list still yields a count of 0. A value outside these
// cases would write nothing and set no error.
void WriteSection(SectionWriter& w, const dae::Collada& document, ModelSection section) {
    switch (section) {
        case ModelSection::kAsset: w.Str(document.asset.text); break;
        case ModelSection::kGeometries: w.List(document.geometries.geometries, WriteGeometry); break;
        case ModelSection::kAnimations: w.List(document.animations.animations, WriteAnimation); break;
        case ModelSection::kControllers:
            w.List(document.controllers.controllers, [](SectionWriter& s, const dae::Controller::Controller& c) {
                s.Str(c.id);
                s.Optional(c.skin, WriteSkin);
            });
            break;
        case ModelSection::kVisualScenes:
            w.List(document.visualScenes.visualScenes, [](SectionWriter& s, const dae::Scene::VisualScene& scene) {
                s.Str(scene.id);
                s.Str(scene.name);
                // The root is written directly, with no flag or count, so a scene has exactly one
                // root node.
                WriteNode(s, scene.root);
            });
            break;
        case ModelSection::kImages:
            w.List(document.images.images, [](SectionWriter& s, const dae::Image::Image& image) {
                s.Str(image.id);
                s.Str(image.name);
                s.Str(image.file);
            });
            break;
        case ModelSection::kEffects: w.List(document.effects, WriteEffect); break;
        case ModelSection::kMaterials:
            w.List(document.materials, [](SectionWriter& s, const dae::Material::Material& material) {
                s.Str(material.id);
                s.Str(material.name);
                s.Str(material.effect);
            });
            break;
        case ModelSection::kScene:
            w.Optional(document.scene.instance,
                       [](SectionWriter& s, const dae::Scene::InstanceVisualScene& instance) { s.Str(instance.url); });
            break;
    }
}

}  // namespace

bool WriteModelSection(const dae::Collada& document, ModelSection section, std::vector<uint8_t>& out,
                       std::string& error) {
    // Bytes from an earlier call are dropped, so a vector can be reused. On failure it keeps the
    // partly written section, which must not be used; error is touched only in that case.
    out.clear();
    SectionWriter writer(out);
    WriteSection(writer, document, section);
    if (writer.Ok()) return true;
    error = writer.Error();
    return false;
}

// The loop number picks both the suffix and the section, so the suffix table must follow the
// numeric order of ModelSection. The first failure ends the loop, leaving the finished entries and
// the partly filled failing one in the list.
bool WriteModelSections(const dae::Collada& document, std::vector<ModelSectionEntry>& entries, std::string& error) {
    entries.clear();
    for (int i = 0; i < sce::SampleUtil::Graphics::Collada::kModelSectionCount; ++i) {
        ModelSectionEntry& entry = entries.emplace_back();
        entry.name = document.modelPath + sce::SampleUtil::Graphics::Collada::kModelSectionSuffixes[i];
        if (!WriteModelSection(document, static_cast<ModelSection>(i), entry.bytes, error)) return false;
    }
    return true;
}

}  // namespace contentkit
