"""The game scene's generator: common building blocks and one content module per subsystem."""
