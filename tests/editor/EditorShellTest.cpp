/*
 * Checks the editor's shell: which controls sit on the canvas and where, their tooltips, the
 * opening size, when the width is stored, the resize limits, what is left behind after many
 * open/close cycles, and how fonts named only by family are found. The EditorShell fixture adds
 * two readers, the width stored in the processor's state tree and the canvas's x scale from its
 * transform. Private members are reached through EditorProbe, and ScopedMouseButtonDown makes a
 * resize count as the user's.
 */
#include "AllocationCounter.h"
#include "EditorSize.h"
#include "EditorTestHelpers.h"

#include <malloc.h>

using namespace editortest;

namespace
{
class EditorShell : public EditorFixture
{
protected:
    // Void when no width has been stored, which the tests use to show the editor stored nothing.
    juce::var storedWidth() const { return processor->apvts.state.getProperty(EditorSize::widthProperty); }
    // mat00 is the transform's x scale; the canvas keeps its 1000x640 bounds and is scaled into
    // the window.
    float canvasScale() { return EditorProbe::content(*editor).getTransform().mat00; }
};

// One expected canvas child: bounds in canvas coordinates, component ID, button text (empty for
// non-buttons), and one named property with its value; an empty property name skips the property
// check.
struct ChildCase
{
    juce::Rectangle<int> bounds;
    const char* id;
    const char* text;
    const char* property;
    juce::var value;
};

// Every child of the canvas, bottom to top, where the layout puts it and as the look-and-feel
// needs to find it.
TEST_F(EditorShell, CanvasHoldsTheControlsInLayoutOrder)
{
    auto& e = openEditor();
    // Entry i must be child i of the canvas, bottom to top, so the order in which the editor adds
    // its children is checked too.
    const ChildCase children[] = {
        {{172, 346, 228, 248}, "", "", "ticks", 25},     // drive
        {{500, 388, 106, 150}, "", "", "ticks", 11},     // knee
        {{618, 388, 106, 150}, "", "", "ticks", 11},     // threshold
        {{412, 416, 68, 96}, "", "", "bipolar", true},   // input
        {{760, 364, 68, 92}, "", "", "valueFont", 15.0}, // mix
        {{760, 480, 68, 92}, "", "", "valueFont", 15.0}, // ceiling
        {{18, 352, 126, 36}, "", "Fruity", "tag", "classic"},
        {{18, 397, 126, 36}, "", "Silk", "tag", "gentle"},
        {{18, 442, 126, 36}, "", "Punch", "tag", "dense"},
        {{18, 487, 126, 36}, "", "Crisp", "tag", "bright"},
        {{18, 532, 126, 36}, "", "Warm", "tag", "round"},
        {{870, 368, 53, 32}, "", "Off", "centred", true},
        {{929, 368, 53, 32}, "", "2x", "centred", true},
        {{870, 406, 53, 32}, "", "4x", "centred", true},
        {{929, 406, 53, 32}, "", "8x", "centred", true},
        {{200, 9, 34, 30}, "header", "", "icon", "undo"},
        {{236, 9, 34, 30}, "header", "", "icon", "redo"},
        {{340, 9, 32, 30}, "header", "", "icon", "prev"},
        {{628, 9, 32, 30}, "header", "", "icon", "next"},
        {{374, 9, 252, 30}, "header", "Default", "icon", {}},
        {{728, 9, 70, 30}, "header", "SLOT A", "icon", {}},
        {{800, 9, 70, 30}, "header", "A > B", "icon", {}},
        {{870, 552, 112, 34}, "", "DC FILTER", "", {}},
        {{870, 510, 112, 34}, "tp", "TRUE PEAK", "", {}},
        {{598, 312, 122, 26}, "", "SOFT MODE", "", {}},
        {{900, 9, 88, 30}, "bypass", "BYPASS", "", {}},
        {{233, 69, 744, 216}, "", "", "", {}}, // scope
        {{0, 602, 1000, 38}, "", "", "", {}},  // meters
        {{23, 69, 210, 216}, "", "", "", {}},  // curve
        {{0, 0, 1000, 640}, "", "", "", {}},   // bypass veil, over everything
    };

    auto& content = EditorProbe::content(e);
    // Checking the count first keeps the loop from reading past the table.
    ASSERT_EQ(content.getNumChildComponents(), static_cast<int>(std::size(children)));
    for (int i = 0; i < content.getNumChildComponents(); ++i)
    {
        const auto& expected = children[i];
        auto* child = content.getChildComponent(i);
        EXPECT_EQ(child->getBounds(), expected.bounds) << i;
        EXPECT_TRUE(child->isVisible()) << i;
        EXPECT_EQ(child->getComponentID(), expected.id) << i;
        const auto* button = dynamic_cast<juce::Button*>(child);
        // Non-buttons compare as empty text, matching the empty entries for knobs and views.
        EXPECT_EQ(button != nullptr ? button->getButtonText() : juce::String(), expected.text) << i;
        // Tests for an empty C string, which marks rows with no property to check.
        if (*expected.property != 0)
            EXPECT_EQ(child->getProperties()[expected.property], expected.value) << i;
    }
    // Indices 26 to 29 are the scope, meters, curve and veil rows of the table.
    EXPECT_NE(dynamic_cast<ScopeView*>(content.getChildComponent(26)), nullptr);
    EXPECT_NE(dynamic_cast<MeterView*>(content.getChildComponent(27)), nullptr);
    EXPECT_NE(dynamic_cast<CurveView*>(content.getChildComponent(28)), nullptr);
    auto* veil = dynamic_cast<Editor::BypassVeil*>(content.getChildComponent(29));
    ASSERT_NE(veil, nullptr);
    // The frame spans curve and scope: x 23 is the curve's left edge, and 23 + 954 = 977 = 233 +
    // 744 is the scope's right edge.
    EXPECT_EQ(veil->frameArea, juce::Rectangle<float>(23, 69, 954, 216));

    // Over the canvas only the tooltip window and the corner resizer, both always on top: no
    // splash badge.
    ASSERT_EQ(e.getNumChildComponents(), 3);
    EXPECT_EQ(e.getChildComponent(0), &content);
    EXPECT_EQ(e.getChildComponent(1), &EditorProbe::tooltipWindow(e));
    EXPECT_NE(dynamic_cast<juce::ResizableCornerComponent*>(e.getChildComponent(2)), nullptr);
}

TEST_F(EditorShell, CurveAndOversamplingKeysEachExplainThemselves)
{
    auto& e = openEditor();
    juce::StringArray curveTips;
    // Duplicates are dropped, so a size of 5 proves each curve key has its own tooltip.
    for (int i = 0; i < 5; ++i)
        curveTips.addIfNotAlreadyThere(EditorProbe::curveKey(e, i).getTooltip());
    EXPECT_EQ(curveTips.size(), 5);
    // The oversampling keys, in contrast, all share key 0's tooltip.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(EditorProbe::oversamplingKey(e, i).getTooltip(),
                  EditorProbe::oversamplingKey(e, 0).getTooltip());
    EXPECT_TRUE(EditorProbe::curveKey(e, 0).getTooltip().startsWith("Fruity - "));
}

TEST_F(EditorShell, OpensAtTheStoredWidthWithoutStoringAnySizeItself)
{
    // 1234 lies within 800 to 1500 and is used as is; 1234 / 1.5625 = 789.76, which becomes the
    // height 790.
    processor->apvts.state.setProperty(EditorSize::widthProperty, 1234, nullptr);
    auto& e = openEditor();
    EXPECT_EQ(e.getBounds(), juce::Rectangle<int>(0, 0, 1234, 790));
    EXPECT_FLOAT_EQ(canvasScale(), 1.234f);
    // The canvas keeps its 1000x640 bounds; the 1.234 scale fills the window.
    EXPECT_EQ(EditorProbe::content(e).getBounds(), juce::Rectangle<int>(0, 0, 1000, 640));
    EXPECT_EQ(storedWidth(), juce::var(1234));
    closeEditor();

    processor->apvts.state.removeProperty(EditorSize::widthProperty, nullptr);
    // The real primary display sets the expected width here; EditorSizeTest covers the arithmetic
    // with made-up displays.
    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto expected = EditorSize::defaultWidth(primary);
    auto* fresh = [&]
    {
        // Opened by a click whose button is still down: the opening size is not the user's.
        const ScopedMouseButtonDown clickStillHeld;
        return &openEditor();
    }();
    EXPECT_EQ(fresh->getWidth(), expected);
    EXPECT_EQ(fresh->getHeight(), EditorSize::heightForWidth(expected));
    EXPECT_TRUE(storedWidth().isVoid());

    EXPECT_TRUE(fresh->isResizable());
    const auto* constrainer = fresh->getConstrainer();
    EXPECT_EQ(constrainer->getMinimumWidth(), 800);
    EXPECT_EQ(constrainer->getMinimumHeight(), 512);
    EXPECT_EQ(constrainer->getMaximumWidth(), 1500);
    EXPECT_EQ(constrainer->getMaximumHeight(), 960);
    // 1.5625 is 1000 / 640; both 800x512 and 1500x960 keep that aspect.
    EXPECT_EQ(constrainer->getFixedAspectRatio(), 1.5625);
}

TEST_F(EditorShell, StoresTheWidthOnlyWhileAMouseButtonIsDown)
{
    auto& e = openEditor();
    // No button is down, so this resize counts as the host's and stores nothing.
    e.setSize(1000, 640);
    EXPECT_FLOAT_EQ(canvasScale(), 1.0f);
    EXPECT_TRUE(storedWidth().isVoid());

    {
        // Inside this scope each resize counts as a corner drag and stores its width; the last
        // one, 1200, remains.
        const ScopedMouseButtonDown dragging;
        e.setSize(1100, 704);
        EXPECT_EQ(storedWidth(), juce::var(1100));
        e.setSize(1200, 768);
    }
    EXPECT_EQ(storedWidth(), juce::var(1200));

    // The host resizes: the canvas scales, the remembered width stays.
    e.setSize(1500, 960);
    EXPECT_FLOAT_EQ(canvasScale(), 1.5f);
    e.setSize(800, 512);
    EXPECT_FLOAT_EQ(canvasScale(), 0.8f);
    // A host that imposes another aspect: the width alone sets the scale.
    e.setSize(1000, 700);
    EXPECT_FLOAT_EQ(canvasScale(), 1.0f);
    EXPECT_EQ(storedWidth(), juce::var(1200));

    closeEditor();
    // Reopening uses the stored 1200, not the display default.
    EXPECT_EQ(openEditor().getWidth(), 1200);
}

// Nothing of a closed editor is left behind: no object, and no attachment, listener or timer
// that the parameters or the message loop could still reach (freed memory is overwritten, so
// such a call would crash).
TEST_F(EditorShell, OpensAndClosesManyTimesWhileAudioRuns)
{
    // glibc's M_PERTURB fills freed memory with the given byte, so a call into a destroyed editor
    // reads filled memory and crashes instead of passing by chance; it is switched off again after
    // the count.
    mallopt(M_PERTURB, 0xa5);
    auto* const originalDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
    const auto cycle = [&]
    {
        auto& e = openEditor();
        // Moving parameters while the editor is open makes its attachments and listeners do work
        // before teardown.
        for (const char* id : {"curve", "osFactor", "softMode", "drive"})
            automate(id, 1.0f);
        tick(3);
        renderEditor(e);
        closeEditor();
        // After closing, moving every parameter again would reach any listener the closed editor
        // left registered.
        for (const char* id : {"curve", "osFactor", "softMode", "drive", "dcFilter", "bypass"})
            automate(id, 0.0f);
        // Delivers what the automation posted, so any async callback aimed at the closed editor
        // runs now.
        runUntil([] { return false; }, 20);
    };

    // The first rounds fill the framework's caches.
    cycle();
    cycle();
    // Baseline taken after the warm-up rounds, so framework caches filled there are not counted.
    const auto before = liveAllocations();
    for (int i = 0; i < 20; ++i)
        cycle();
    const auto left = liveAllocations() - before;
    mallopt(M_PERTURB, 0);

    // Allows 2 allocations of slack over 20 cycles; leaking even one object per editor would
    // exceed it.
    EXPECT_LE(left, 2) << "objects left behind by 20 editors";
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), originalDefault);
}

juce::Typeface::Ptr faceFoundByName(const juce::String& family, const juce::String& style)
{
    // A font built from family and style names alone, so JUCE finds its typeface through the
    // default look-and-feel.
    return juce::Font(family, style, 14.0f).getTypefacePtr();
}

// JUCE looks up a font that carries only a family name (a bold menu header, say) through the
// default look-and-feel: while any editor is open that finds the Brand's typefaces.
TEST_F(EditorShell, FontsFoundByNameUseTheBrandWhileAnyEditorIsOpen)
{
    // Shares the one Brand instance the editors use, so typeface pointers can be compared
    // directly.
    const juce::SharedResourcePointer<glass::Brand> brand;
    const auto onest = brand->regular->getName();
    const auto boldened = [] { return glass::font(14.0f, false).boldened().getTypefacePtr(); };
    auto* const originalDefault = &juce::LookAndFeel::getDefaultLookAndFeel();

    openEditor();
    // A second open editor shows that the brand lookup lasts until the last editor closes, not the
    // first.
    BrimtoneAudioProcessor otherProcessor;
    std::unique_ptr<juce::AudioProcessorEditor> other(otherProcessor.createEditorIfNeeded());

    EXPECT_EQ(boldened(), brand->extraBold);
    EXPECT_EQ(faceFoundByName(onest, brand->extraBold->getStyle()), brand->extraBold);
    EXPECT_EQ(faceFoundByName(onest, "Regular"), brand->regular);
    EXPECT_EQ(faceFoundByName(brand->display->getName(), "Bold"), brand->display);
    // A family the brand does not supply must still resolve to a system face.
    const auto system = faceFoundByName(juce::Font::getDefaultSansSerifFontName(), "Regular");
    EXPECT_NE(system, brand->regular);
    EXPECT_NE(system, brand->extraBold);

    closeEditor();
    EXPECT_EQ(boldened(), brand->extraBold) << "one of two editors closed";

    // Closing the last editor restores the original default look-and-feel, and bold lookups stop
    // finding the brand.
    otherProcessor.editorBeingDeleted(other.get());
    other.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), originalDefault);
    EXPECT_NE(boldened(), brand->extraBold);
}
} // namespace
