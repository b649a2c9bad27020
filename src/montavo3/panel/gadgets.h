// The element handles of the control panel's gadgets, one per gadget, named after
// it. The loop compares every gadget message with these; a handle is 0 whenever its
// gadget is not on the screen (its panel removed, its page replaced, or a gadget of
// the other view), so that it never matches. buildEditorPanel clears the control
// panel's part (main and page), buildTabPage the page's part, before they create
// gadgets; the auxiliary panels keep theirs.
#pragma once

#include <cstdint>

using UgElementHandle = int32_t;

// The gadgets of the panel around the tab page.
struct MainPanelGadgets {
  UgElementHandle tabs[6];  // editMode 1 to 6
  UgElementHandle resetTabButton;
  // Path view only.
  UgElementHandle firstLayerButton, prevLayerButton, nextLayerButton, lastLayerButton;
  UgElementHandle layerToFrontButton, layerUpButton, layerDownButton, layerToBackButton;
  // Time view only.
  UgElementHandle timeScrubButton, fastPreviewBox, frameBackButton, frameForwardButton, timeSlider;
  // Both views.
  UgElementHandle firstKeyButton, prevKeyButton, nextKeyButton, lastKeyButton;
  UgElementHandle playButton, playAllButton, undoButton, redoButton, viewButton, zoomButton;
  UgElementHandle saveButton, exitButton;
  UgElementHandle collapseButton, placeButton;  // also on the collapsed panel
};

// The gadgets of the six tab pages; only the shown page's are non-zero.
struct TabPageGadgets {
  // 1 background
  UgElementHandle backgroundTypePopup, backgroundSourceButton, backgroundFitPopup, tileScaleSlider,
      panButton;
  // 2 layer and caption
  UgElementHandle addLayerButton, deleteLayerButton, copyLayerButton, sourceTypePopup,
      layerSourceButton, screenBlendBox, hidePictureBox, captionTextField, captionOnBox,
      captionFitBox, captionPositionPopup, fontButton, styleButton, captionSizeSlider;
  // 3 look
  UgElementHandle borderBox, borderTypePopup, borderSourceButton, borderWidthSlider, shadowBox,
      shadowColourButton, shadowOpacityBox, shadowDirectionPopup, shadowDistanceSlider,
      shadowBlurSlider, maskBox, maskSourceButton, copyLookButton, pasteLookButton, softEdgeSlider;
  // 4 timing and path
  UgElementHandle startFrameSlider, endFrameSlider, durationText, movePathButton, pathToolsButton,
      pickLayerButton, clearPathButton, addKeyButton, deleteKeyButton, moveKeyButton, straightBox,
      keyFrameSlider, nextKeyText, easeOutPopup, easeInPopup;
  // 5 keyframe
  UgElementHandle keyMoveButton, cropButton, keySizeButton, keepAspectBox, keyRotateButton,
      fullFrameButton, opacitySlider, copyKeyButton, pasteKeyButton, angleSlider,
      turnDirectionPopup, extraTurnsSlider;
  // 6 extras
  UgElementHandle optionsButton, layerNumbersBox, allPicturesButton, allBoxesButton, archiveButton;
};

// The auxiliary panels' gadgets (the value panel of a drag, the time panel of a
// scrub); 0 while their panel is closed.
struct AuxPanelGadgets {
  UgElementHandle pictureToggle, snapToggle;
  UgElementHandle positionText, sizeText, angleText;
  UgElementHandle timeCodeText, timeScrubSlider;
};

struct EditorGadgets {
  MainPanelGadgets main;
  TabPageGadgets page;
  AuxPanelGadgets aux;
};
