#pragma once
// A push button: normal, pressed and disabled pictures and an optional title.
//
// The pressed picture shows while the finger is on the button (the normal one, darkened,
// when there is none). The disabled look (not enabled, or not bright) is the disabled
// picture when given, else the normal one greyed. The content size follows the normal
// picture until a size is set explicitly; pictures are stretched over the content size.
// Buttons take touches from the start.
#include <memory>
#include <string>

#include "engine/ui/PictureName.h"
#include "engine/ui/Widget.h"

namespace bw {

class Label;
class Texture;

class Button : public Widget {
public:
    Button();
    ~Button() override;
    static std::unique_ptr<Button> create(const std::string& normal = {}, const std::string& pressed = {},
                                          const std::string& disabled = {});
    const char* kind() const override { return "Button"; }

    // Replaces all three pictures; an empty name leaves that state without its own picture.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = {});
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalTextureName() const { return *normal_.name; }
    const std::string& getPressedTextureName() const { return *pressed_.name; }
    const std::string& getDisabledTextureName() const { return *disabled_.name; }
    // The name of the picture the button shows now.
    const std::string& getShownTextureName() const;

    // The title, centred on the button.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const;

    void setContentSize(Size size) override;
    std::unique_ptr<Button> clone() const { return cloneAs<Button>(*this); }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    std::unique_ptr<Node> newInstance() const override { return std::make_unique<Button>(); }
    void copyPropertiesTo(Node& target) const override;

private:
    struct Picture {
        const std::string* name = noPictureName();
        Texture* texture = nullptr;
    };
    void load(Picture& picture, const std::string& file);
    void adaptToNormal();
    // The title label, made on first use: most buttons show pictures only.
    Label& title() const;

    Picture normal_, pressed_, disabled_;
    bool customSize_ = false;
    mutable std::unique_ptr<Label> title_;
};

}  // namespace bw
