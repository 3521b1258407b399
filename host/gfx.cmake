# The software graphics engine and the presenter (included by host/CMakeLists.txt).
set(QVL_HOST_GFX_SOURCES
    GraphicsEngineCommands.cpp
    GraphicsEngineFrameBuffer.cpp
    GraphicsEngineRaster.cpp
    GraphicsEngineState.cpp
    GraphicsEngineTexture.cpp
    GraphicsEngineWalk.cpp
    Presenter.cpp
    PresenterPng.cpp
    PresenterWindow.cpp
)
